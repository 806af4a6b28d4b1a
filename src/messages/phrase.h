// A text of the catalogue kept with its arguments until it is shown, so that
// what a step deep in the core says (why a load or a save failed) can be
// shown in the user's language and written in English into reports.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "messages/messages.h"

namespace vellimor {

struct TPhrase {
    // The catalogue's text; TMessage::Count for a text shown as it is.
    TMessage Id = TMessage::Count;
    // With TMessage::Count: the text itself (a path, a number, the system's
    // account of a failure).
    std::string Text;
    // Text is the system's account of a failure, in English: shown in
    // Japanese where its translation is known.
    bool System = false;
    std::vector<TPhrase> Args;

    TPhrase() = default;
    // A text shown as it is.
    TPhrase(std::string text) : Text(std::move(text)) {}
    TPhrase(const char* text) : Text(text) {}
    TPhrase(TMessage id, std::vector<TPhrase> args = {}) : Id(id), Args(std::move(args)) {}

    bool Empty() const { return Id == TMessage::Count && Text.empty(); }
};

// The system's account of a failure (LastErrorText), in English.
TPhrase SystemText(std::string english);

// The phrase in language, its arguments in it too.
std::string PhraseIn(TLanguage language, const TPhrase& phrase);

// The phrase in the current language (CurrentLanguage).
std::string PhraseText(const TPhrase& phrase);

// The system's account of a failure given in English, in language: the
// Japanese of the failures the programs meet (no such file, permission
// denied, disk full...), or the English text when no translation is known.
std::string SystemTextIn(TLanguage language, const std::string& english);

} // namespace vellimor
