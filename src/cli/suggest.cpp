#include "cli/suggest.h"

#include <algorithm>

#include "batch/pathname.h"

namespace vellimor {

namespace {

// Levenshtein distance, with a swap of two neighbours counting as one edit.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= m; ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[n][m];
}

// The one candidate matching, or empty when none or several do.
template <typename Match>
std::string OnlyMatch(const std::vector<std::string>& candidates, Match match) {
    std::string found;
    for (const std::string& c : candidates) {
        if (!match(c))
            continue;
        if (!found.empty())
            return {};
        found = c;
    }
    return found;
}

} // namespace

std::vector<std::string> Suggest(const std::string& typed,
                                 const std::vector<std::string>& candidates) {
    std::vector<std::string> found;
    if (typed.size() >= 3) {
        for (const std::string& c : candidates) {
            if (c.size() > typed.size() && c.rfind(typed, 0) == 0)
                found.push_back(c);
        }
        if (!found.empty())
            return found;
    }
    std::string cased =
        OnlyMatch(candidates, [&](const std::string& c) { return SameTextAscii(c, typed); });
    if (!cased.empty())
        return {cased};
    const std::size_t limit = std::clamp<std::size_t>(typed.size() / 3, 1, 3);
    std::size_t best = limit + 1;
    for (const std::string& c : candidates)
        best = std::min(best, EditDistance(typed, c));
    if (best > limit)
        return {};
    std::string nearest =
        OnlyMatch(candidates, [&](const std::string& c) { return EditDistance(typed, c) == best; });
    if (nearest.empty())
        return {};
    return {nearest};
}

} // namespace vellimor
