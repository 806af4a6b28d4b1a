#include "tools/jsonwriter.h"

#include <cmath>
#include <cstdio>

namespace vellimor {

std::string JsonQuote(const std::string& s) {
    std::string r = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            r += "\\\"";
            break;
        case '\\':
            r += "\\\\";
            break;
        case '\n':
            r += "\\n";
            break;
        case '\r':
            r += "\\r";
            break;
        case '\t':
            r += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                r += buf;
            } else {
                r += char(c);
            }
        }
    }
    return r + "\"";
}

std::string JsonReal(double v) {
    if (!std::isfinite(v))
        return "null";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

void TJsonObject::Key(const char* key) {
    if (!Body.empty())
        Body += ",";
    Body += JsonQuote(key) + ":";
}

void TJsonObject::Str(const char* key, const std::string& utf8) {
    Key(key);
    Body += JsonQuote(utf8);
}

void TJsonObject::Int(const char* key, int64_t v) {
    Key(key);
    Body += std::to_string(v);
}

void TJsonObject::Bool(const char* key, bool v) {
    Key(key);
    Body += v ? "true" : "false";
}

void TJsonObject::StrArray(const char* key, const std::vector<std::string>& items) {
    Key(key);
    Body += "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            Body += ',';
        Body += JsonQuote(items[i]);
    }
    Body += "]";
}

void TJsonObject::RealArray(const char* key, std::initializer_list<double> items) {
    Key(key);
    Body += "[";
    bool first = true;
    for (double v : items) {
        if (!first)
            Body += ',';
        Body += JsonReal(v);
        first = false;
    }
    Body += "]";
}

} // namespace vellimor
