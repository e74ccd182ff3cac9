#include "byte_streams.h"

#include "stream_facts.h"

#include <cerrno>

namespace penman::batch {

std::size_t FileSource::read(char* into, std::size_t most) {
    // A short count is the end (or an error): a keyboard's end of input is not asked twice.
    if (ended_)
        return 0;
    errno = 0;
    const std::size_t count = std::fread(into, 1, most, file_);
    ended_ = count < most;
    if (count < most && std::ferror(file_) && errorNumber_ == 0)
        errorNumber_ = errno != 0 ? errno : EIO;
    return count;
}

bool FileSource::failed() const { return std::ferror(file_) != 0; }

FileSink::FileSink(std::FILE* file) : file_(file), console_(isUnicodeConsole(file)) {}

bool FileSink::write(const char* bytes, std::size_t count) {
    errno = 0;
    const bool written = console_ ? writeToConsole(bytes, count)
                                  : std::fwrite(bytes, 1, count, file_) == count && std::fflush(file_) == 0;
    if (written)
        return true;
    errorNumber_ = errno != 0 ? errno : EIO;
    return false;
}

// The complete UTF-8 characters of the held-back bytes and the block; the bytes of a last
// character that the block ends inside are held back.
bool FileSink::writeToConsole(const char* bytes, std::size_t count) {
    std::string text = heldBack_ + std::string(bytes, count);
    std::size_t start = text.size();
    while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80)
        --start; // continuation bytes
    std::size_t complete = text.size();
    if (start > 0) {
        const auto lead = static_cast<unsigned char>(text[start - 1]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length > 1 && text.size() - (start - 1) < length)
            complete = start - 1;
    }
    heldBack_ = text.substr(complete);
    text.resize(complete);
    return writeText(file_, text);
}

} // namespace penman::batch
