#include "document/imagetext.h"

#include "text/sjis.h"

namespace vellimor {

namespace {
constexpr std::string_view BoundImagePrefix = "^@BM%temp%";
} // namespace

bool HasImagePrefix(std::string_view text) {
    return text.starts_with(ImageTextPrefix);
}

bool IsImageText(std::string_view text) {
    return HasImagePrefix(text) && text.find(',') != std::string_view::npos;
}

std::vector<std::string_view> ImageTextFields(std::string_view text) {
    std::vector<std::string_view> fields;
    if (!IsImageText(text))
        return fields;
    std::string_view rest = text.substr(text.find(',') + 1);
    while (true) {
        const std::size_t c = rest.find(',');
        fields.push_back(rest.substr(0, c));
        if (c == std::string_view::npos)
            break;
        rest = rest.substr(c + 1);
    }
    return fields;
}

bool ImageReferenceName(std::string_view text, std::string& name) {
    if (text.size() <= BoundImagePrefix.size() || !text.starts_with(BoundImagePrefix))
        return false;
    const std::size_t comma = text.find(',', BoundImagePrefix.size());
    if (comma == std::string_view::npos)
        return false;
    name.assign(text.substr(BoundImagePrefix.size(), comma - BoundImagePrefix.size()));
    return true;
}

bool ImageNameMatches(std::string_view name, std::string_view prefix) {
    if (prefix.size() > name.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        auto a = static_cast<unsigned char>(name[i]);
        auto b = static_cast<unsigned char>(prefix[i]);
        if (IsLeadByte(a)) {
            if (a != b || i + 1 >= prefix.size() || name[i + 1] != prefix[i + 1])
                return false;
            ++i;
            continue;
        }
        if (FoldAscii(a) != FoldAscii(b))
            return false;
    }
    return true;
}

} // namespace vellimor
