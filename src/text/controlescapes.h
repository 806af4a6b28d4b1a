// Texts made safe to show: the bytes a terminal would act on, or that would
// break a line of a log, written as escapes.
#pragma once

#include <string>
#include <string_view>

namespace vellimor {

// True when text (UTF-8) holds something EscapeControls writes as an escape.
bool HasControls(std::string_view text);

// Text with every control character and every byte that is not UTF-8 written
// as an escape, everything else as it is: tab, line feed and carriage return
// as \t, \n and \r, the other C0 controls and DEL as \xNN (\x1b for ESC), the
// C1 controls U+0080 to U+009F as \uNNNN (\u009b), and each byte of a broken,
// overlong or surrogate sequence as \xNN. A backslash stays as it is (it is
// the separator of Windows paths), so the result is for reading, not for
// reading back.
std::string EscapeControls(std::string_view text);

} // namespace vellimor
