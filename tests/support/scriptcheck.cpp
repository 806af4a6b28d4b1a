#include "support/scriptcheck.h"

#include <cstdint>

namespace vellimor::test {

namespace {

// The names a Japanese text keeps as they are: the programs and their
// commands, option values and argument names of the help, formats, keys,
// signals, variables, system names and the log's "[Error]" tag.
const std::set<std::string> Names = {
    "vellimor",    "jwwtool",   "Jw_cad", "jww",        ".jww",    "JWW",    ".JWW",
    "JwwData",     "JSON",      "Lines",  "SVG",        ".svg",    "UTF-8",  "Unicode",
    "Shift-JIS",   "MiB",       "Ctrl-C", "Ctrl-Break", "SIGTERM", "SIGHUP", "LC_ALL",
    "LC_MESSAGES", "LANG",      "ja",     "Windows",    "Error",   ".BAK",   "BAK",
    ".BK1",        "BK1",       ".BK5",   "BK5",        "y",       "N",      "V",
    "MODE",        "DIR",       "POLICY", "MIB",        "FILE",    "same",   "numbered",
    "prefixed",    "overwrite", "bak",    "bk",         "move",    "info",   "dump",
    "resave",      "trim",      "render", "I/O",
};

bool Letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool WordByte(char c) {
    return Letter(c) || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-' || c == '/' ||
           c == '|';
}

bool Japanese(uint32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

} // namespace

std::vector<std::string> JapaneseCharacters(const std::string& text) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        uint32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
        for (std::size_t k = 1; k < n && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (Japanese(c))
            found.push_back(text.substr(i, n));
        i += n;
    }
    return found;
}

std::vector<std::string> EnglishWords(const std::string& text,
                                      const std::set<std::string>& allowed) {
    std::vector<std::string> found;
    for (std::size_t i = 0; i < text.size();) {
        if (!WordByte(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && WordByte(text[end]))
            ++end;
        std::string word = text.substr(i, end - i);
        // A control's access key ("追加(&A)").
        const bool accessKey = i > 0 && text[i - 1] == '&' && word.size() == 1;
        i = end;
        if (accessKey)
            continue;
        // Options, alone or in a list ("-h, --help", "FILE|FOLDER" aside).
        if (word[0] == '-' && word.size() > 1 && word[1] != '-' ? Letter(word[1])
                                                                : word.rfind("--", 0) == 0)
            continue;
        // Offsets in hex.
        if (word.size() > 2 && word.rfind("0x", 0) == 0 &&
            word.find_first_not_of("0123456789ABCDEF", 2) == std::string::npos)
            continue;
        bool letters = false;
        for (char c : word)
            letters = letters || Letter(c);
        // A trailing full stop or hyphen belongs to the sentence.
        while (word.size() > 1 && (word.back() == '.' || word.back() == '-'))
            word.pop_back();
        if (letters && !Names.contains(word) && !allowed.contains(word))
            found.push_back(word);
    }
    return found;
}

} // namespace vellimor::test
