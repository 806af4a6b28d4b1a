// The Windows system header as the platform layer includes it, and the
// conversions between the program's UTF-8 and the system's UTF-16. For the
// Windows implementation files of src/platform and the Win32 window only.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

namespace vellimor::platform {

// UTF-16 of UTF-8 text (invalid sequences become U+FFFD).
std::wstring WideFromUtf8(std::string_view text);
// UTF-8 of UTF-16 text (unpaired surrogates become U+FFFD).
std::string Utf8FromWide(std::wstring_view text);

} // namespace vellimor::platform
