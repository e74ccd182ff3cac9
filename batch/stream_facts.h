// The few facts about the standard streams that the batch mode needs from the system, in
// one place so that each platform provides them: whether a stream is a terminal and its
// width, the
// size of a regular file, binary mode, and a closed pipe reported as a write error.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>

namespace penman::batch {

bool isTerminal(std::FILE* stream);
// The width in columns of the terminal of `stream`, when it tells.
std::optional<int> terminalColumns(std::FILE* stream);
// The size in bytes when the stream is a regular file, else nothing.
std::optional<std::uint64_t> regularFileSize(std::FILE* stream);
// Bytes pass unchanged (no CR LF translation where the system has one).
void useBinaryMode(std::FILE* stream);
// A write to a pipe without a reader fails with an error instead of ending the process.
void reportBrokenPipeAsError();

} // namespace penman::batch
