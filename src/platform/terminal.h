// The terminal and the standard streams: what a stream is connected to, the
// terminal's width and escape sequences, and UTF-8 text written to and read
// from a stream (through UTF-16 on a Windows console).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/filestatus.h"

namespace vellimor::platform {

// True when stream is connected to a terminal.
bool IsTerminal(std::FILE* stream);
// The width in columns of the terminal stream is connected to; 0 when it is
// none or the width is unknown.
int TerminalWidth(std::FILE* stream);
// Turns on ANSI escape sequences (colours, "erase line") on the terminal
// stream is connected to, where the terminal needs asking (Windows consoles
// have a virtual terminal mode); answers whether they are understood. False
// when stream is no terminal.
bool EnableTerminalEscapes(std::FILE* stream);
// Writes UTF-8 text to stream and flushes it. A Windows console is given
// the text as UTF-16, so that Japanese shows whatever its code page; a
// redirected stream, and every stream elsewhere, gets the UTF-8 bytes.
void WriteText(std::FILE* stream, std::string_view text);
// Writes UTF-8 text and a line feed to stream as WriteText does.
inline void WriteLine(std::FILE* stream, std::string_view text) {
    std::string line(text);
    line += '\n';
    WriteText(stream, line);
}
// Reads one line from stream up to its line feed (which is dropped), as
// UTF-8; a Windows console is read as UTF-16. False at the end of input or
// on an error with nothing read.
bool ReadLine(std::FILE* stream, std::string& line);

// True when stream is a pipe or a socket: what is written may still reach a
// terminal, later and through another program (tee, less).
bool IsPipe(std::FILE* stream);

// The status of what stream is connected to (a file, a terminal, a pipe),
// or nothing when the system cannot say.
std::optional<TFileStatus> StatusOfStream(std::FILE* stream);

} // namespace vellimor::platform
