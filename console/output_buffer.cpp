/*
 * Collects output in one string, where heldFrom_ splits bytes ready to be written from those that
 * can still be taken back; npos means nothing is held.
 */
#include "output_buffer.h"

namespace penman::console {

void OutputBuffer::append(std::string_view bytes) {
    if (!closed_)
        pending_.append(bytes);
}

void OutputBuffer::hold() {
    if (heldFrom_ == std::string::npos)
        heldFrom_ = pending_.size();
}

void OutputBuffer::release() { heldFrom_ = std::string::npos; }

bool OutputBuffer::takeBackCharacter() {
    if (heldFrom_ == std::string::npos || pending_.size() <= heldFrom_)
        return false;
    std::size_t start = pending_.size() - 1;
    // UTF-8 continuation bytes are 10xxxxxx, so held E2 96 88 is removed whole, back to E2.
    while (start > heldFrom_ && (static_cast<unsigned char>(pending_[start]) & 0xC0) == 0x80)
        --start;
    pending_.resize(start);
    return true;
}

bool OutputBuffer::flush() {
    if (closed_)
        return false;
    const std::size_t end = heldFrom_ == std::string::npos ? pending_.size() : heldFrom_;
    if (end == 0)
        return true;
    if (!write_(std::string_view(pending_).substr(0, end))) {
        closed_ = true;
        pending_.clear();
        heldFrom_ = std::string::npos;
        return false;
    }
    pending_.erase(0, end);
    // The held bytes now begin the string: of 10 bytes held from 7, 3 remain, held from 0.
    if (heldFrom_ != std::string::npos)
        heldFrom_ = 0;
    return true;
}

} // namespace penman::console
