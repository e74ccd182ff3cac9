#include "byte_streams.h"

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

bool FileSink::write(const char* bytes, std::size_t count) {
    errno = 0;
    if (std::fwrite(bytes, 1, count, file_) == count && std::fflush(file_) == 0)
        return true;
    errorNumber_ = errno != 0 ? errno : EIO;
    return false;
}

} // namespace penman::batch
