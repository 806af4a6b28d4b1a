// How much room UTF-8 text takes on a terminal, and how to make it fit.
#pragma once

#include <string>

namespace vellimor {

// Columns a UTF-8 text takes on a terminal (East Asian wide characters as 2).
int DisplayWidth(const std::string& text);

// The longest start of text that takes at most columns.
std::string FitWidth(const std::string& text, int columns);

// text shortened to at most columns by dropping its middle for "…": the
// start and the end stay, so a file name at the end is kept whole as long as
// it fits.
std::string ShortenMiddle(const std::string& text, int columns);

// A path shortened to at most columns by replacing folders in its middle by
// "…" ("/tmp/…/d0686.jww"); the file name is kept whole when it fits with
// its first folder, otherwise its middle is dropped too.
std::string ShortenPath(const std::string& path, int columns);

// A status text ending in a path after its last "：" or ": " (as the run
// writes them)
// fitted into columns: the path is shortened first, then, when even its name
// does not fit beside it, the text before the path is dropped. Any other
// text is shortened in its middle.
std::string FitStatus(const std::string& text, int columns);

} // namespace vellimor
