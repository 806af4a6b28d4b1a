// Code sets: converting text between Shift-JIS and UTF-8 with the system's
// converter.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vellimor::platform {

// The code sets texts are converted between.
enum class TCodeSet {
    Sjis, // Shift-JIS as code page 932 (Microsoft's table, NEC and IBM rows)
    Utf8,
};

// Converts the longest start of text that converts, from one code set to
// the other, appending the result to out; answers how many bytes of text
// that start holds (all of text, or up to the first invalid or incomplete
// sequence or the first character the other code set lacks), or nothing
// when the system has no converter between the two.
std::optional<std::size_t> ConvertPrefix(std::string_view text, TCodeSet from, TCodeSet to,
                                         std::string& out);

} // namespace vellimor::platform
