// The few facts about the standard streams that the batch mode needs from the system, in
// one place so that each platform provides them: whether a stream is a terminal and its
// width, the
// size of a regular file, binary mode, and a closed pipe reported as a write error.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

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

// Whether `stream` is a console that takes text as Unicode characters rather than bytes (a
// Windows console; never elsewhere).
bool isUnicodeConsole(std::FILE* stream);
// Writes the UTF-8 `text` to `stream`: to a Windows console through its Unicode output, so
// that every character shows whatever the console's code page; to anything else (a file, a
// pipe, a terminal elsewhere) the bytes as they are. False when the write fails.
bool writeText(std::FILE* stream, std::string_view text);

} // namespace penman::batch
