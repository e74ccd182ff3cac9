// Where the batch table comes from and where the result table goes: a byte source and a
// byte sink, over a std::FILE in the program and over memory in the tests and the fuzzer
// (and in the blocks of rows computed on many threads).
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace penman::batch {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `most` bytes into `into`; 0 at the end of the input or after a read error.
    virtual std::size_t read(char* into, std::size_t most) = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // All `count` bytes, or false after a write error.
    virtual bool write(const char* bytes, std::size_t count) = 0;
};

// The bytes of a view, handed out as asked (a block of records read on another thread).
class ViewSource final : public ByteSource {
public:
    explicit ViewSource(std::string_view bytes = {}) : bytes_(bytes) {}
    void show(std::string_view bytes) { bytes_ = bytes; }
    std::size_t read(char* into, std::size_t most) override {
        const std::size_t count = most < bytes_.size() ? most : bytes_.size();
        if (count > 0)
            std::memcpy(into, bytes_.data(), count);
        bytes_.remove_prefix(count);
        return count;
    }

private:
    std::string_view bytes_;
};

// Collects everything written in a string (the rows of a block computed on a thread).
class StringSink final : public ByteSink {
public:
    bool write(const char* bytes, std::size_t count) override {
        text.append(bytes, count);
        return true;
    }
    std::string text;
};

// A std::FILE read in large blocks with fread; `failed` tells a read error from the end.
class FileSource final : public ByteSource {
public:
    explicit FileSource(std::FILE* file) : file_(file) {}
    std::size_t read(char* into, std::size_t most) override;
    bool failed() const;
    int errorNumber() const { return errorNumber_; }

private:
    std::FILE* file_;
    int errorNumber_ = 0;
    bool ended_ = false;
};

// A std::FILE written with fwrite; `errorNumber` is errno of the failed write.
// A file, a pipe or a console: on a Windows console the table goes through its Unicode
// output (stream_facts.h), a character that a block splits held back for the next.
class FileSink final : public ByteSink {
public:
    explicit FileSink(std::FILE* file);
    bool write(const char* bytes, std::size_t count) override;
    int errorNumber() const { return errorNumber_; }

private:
    bool writeToConsole(const char* bytes, std::size_t count);

    std::FILE* file_;
    bool console_;
    std::string heldBack_; // the first bytes of a UTF-8 character the last block split
    int errorNumber_ = 0;
};

} // namespace penman::batch
