// Text comparisons that fold ASCII letters, the same on every system.

#include "platform/names.h"

namespace vellimor::platform {

namespace {

char FoldAscii(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

} // namespace

std::string UpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = FoldAscii(c);
    return result;
}

int CompareTextAscii(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = (unsigned char)FoldAscii(a[i]);
        unsigned char y = (unsigned char)FoldAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

} // namespace vellimor::platform
