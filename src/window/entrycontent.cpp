#include "window/entrycontent.h"

#include "batch/detailtext.h"
#include "messages/messages.h"
#include "window/sourcelist.h"

namespace vellimor {

namespace {

// How a detail line's reason starts, in either language: its text up to
// the reason itself.
const std::vector<std::string>& ReasonStarts() {
    static const std::vector<std::string> starts = [] {
        std::vector<std::string> found;
        for (const TLanguage language : {TLanguage::Japanese, TLanguage::English}) {
            const std::string text = MessageIn(language, TMessage::DetailReason);
            found.push_back(text.substr(0, text.find("{1}")));
        }
        return found;
    }();
    return starts;
}

bool StartsReason(const std::string& text, std::size_t at) {
    for (const std::string& s : ReasonStarts()) {
        if (text.compare(at, s.size(), s) == 0)
            return true;
    }
    return false;
}

// The phrases of a detail line: each ends after a break mark, or before the
// reason, which starts a phrase of its own.
std::vector<std::string> Phrases(const std::string& line) {
    static const std::string marks[] = {"、", "。", ", ", "; "};
    std::vector<std::string> phrases;
    std::string phrase;
    for (std::size_t i = 0; i < line.size();) {
        if (!phrase.empty() && StartsReason(line, i)) {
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
        const bool reason = StartsReason(phrase, 0);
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
