// Whole-text number conversions with a fixed fallback of 0. They never depend
// on the process locale: the settings file and the drawings always use "." as
// the decimal point.
#include "text/sjis.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace vellimor {

namespace {

std::string_view SkipLeadingBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// Removes an optional "+" or "-" from the start of rest; true for "-".
bool TakeSign(std::string_view& rest) {
    if (rest.empty() || (rest.front() != '+' && rest.front() != '-'))
        return false;
    const bool negative = rest.front() == '-';
    rest.remove_prefix(1);
    return negative;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

int32_t ToInt(std::string_view text) {
    std::string_view rest = SkipLeadingBlanks(text);
    const bool negative = TakeSign(rest);
    int base = 10;
    if (!rest.empty() && rest.front() == '$') {
        base = 16;
        rest.remove_prefix(1);
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        base = 16;
        rest.remove_prefix(2);
    }
    if (rest.empty())
        return 0;

    // The magnitude may reach 2^31 for the most negative value.
    const int64_t limit = negative ? int64_t{1} << 31 : std::numeric_limits<int32_t>::max();
    int64_t value = 0;
    for (const char c : rest) {
        const int digit = base == 16 ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0)
            return 0;
        value = value * base + digit;
        if (value > limit)
            return 0;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

double ToFloat(std::string_view text) {
    std::string_view rest = SkipLeadingBlanks(text);
    const bool negative = TakeSign(rest);
    // Only digits or a point may start the number: from_chars would also take
    // "inf", "nan" and a second sign, which are no decimal numbers.
    if (rest.empty() || !((rest.front() >= '0' && rest.front() <= '9') || rest.front() == '.'))
        return 0.0;
    double value = 0.0;
    const char* end = rest.data() + rest.size();
    const auto [ptr, ec] = std::from_chars(rest.data(), end, value, std::chars_format::general);
    if (ec != std::errc{} || ptr != end)
        return 0.0;
    return negative ? -value : value;
}

} // namespace vellimor
