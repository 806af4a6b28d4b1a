// Suggestions for mistyped words on the command line.
#pragma once

#include <string>
#include <vector>

namespace vellimor {

// The candidates the user most likely meant by typed: those that typed (of 3
// characters or more) begins, else the one that differs only in letter case,
// else the one nearest by edit distance when it is near enough (a third of
// the word, at least 1, at most 3). Empty when none is convincing or two are
// equally near.
std::vector<std::string> Suggest(const std::string& typed,
                                 const std::vector<std::string>& candidates);

} // namespace vellimor
