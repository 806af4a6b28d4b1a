#include "window/entrycontent.h"

#include "batch/detailtext.h"
#include "window/sourcelist.h"

namespace vellimor {

namespace {

// The phrases of a detail line: each ends after a break mark, or before the
// reason, which starts a phrase of its own.
std::vector<std::string> Phrases(const std::string& line) {
    static const std::string marks[] = {"、", "。", ", ", "; "};
    static const std::string starts[] = {"理由：", "reason: "};
    std::vector<std::string> phrases;
    std::string phrase;
    for (std::size_t i = 0; i < line.size();) {
        bool started = false;
        for (const std::string& s : starts) {
            if (!phrase.empty() && line.compare(i, s.size(), s) == 0)
                started = true;
        }
        if (started) {
            // A blank before the reason stays at the end of the earlier line.
            phrases.push_back(phrase);
            phrase.clear();
        }
        bool marked = false;
        for (const std::string& m : marks) {
            if (line.compare(i, m.size(), m) == 0) {
                phrase += m;
                i += m.size();
                marked = true;
                break;
            }
        }
        if (marked) {
            phrases.push_back(phrase);
            phrase.clear();
            continue;
        }
        phrase += line[i++];
    }
    if (!phrase.empty())
        phrases.push_back(phrase);
    return phrases;
}

std::string TrimBlanks(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace

std::vector<std::string> DetailLines(const TEntryReport& report, int maxColumns) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& phrase : Phrases(TrimBlanks(DetailLine(report)))) {
        const bool reason = phrase.rfind("理由：", 0) == 0 || phrase.rfind("reason: ", 0) == 0;
        if (!line.empty() && (reason || TextColumns(line + phrase) > maxColumns)) {
            lines.push_back(TrimBlanks(line));
            line.clear();
        }
        line += phrase;
    }
    if (!TrimBlanks(line).empty())
        lines.push_back(TrimBlanks(line));
    return lines;
}

} // namespace vellimor
