// Checks that a text shown to the user is in one language: no Japanese
// character in an English text, no English word in a Japanese one.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace vellimor::test {

// The Japanese characters of a UTF-8 text (kana, kanji, the Japanese
// punctuation and the full-width forms), each as its UTF-8 bytes.
std::vector<std::string> JapaneseCharacters(const std::string& text);

// The words of ASCII letters in a UTF-8 text that a Japanese text may not
// hold: every run of ASCII letters, digits and "_.-/|" that has a letter,
// unless it is an option ("--dest-mode", "-r"), an offset ("0x4E1C"), an
// access key ("(&A)"), a name the programs use in
// every language (program, command and format names, option values, keys,
// the "[Error]" tag: see the list in scriptcheck.cpp) or one of allowed.
std::vector<std::string> EnglishWords(const std::string& text,
                                      const std::set<std::string>& allowed = {});

} // namespace vellimor::test
