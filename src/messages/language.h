// The language the programs speak to the user: one at a time, chosen from the
// locale the way POSIX programs choose their message catalogue, or, where no
// locale variable is set, from the system's display language (Windows).
#pragma once

#include "platform/displaylanguage.h"

namespace vellimor {

// The languages of the message catalogue.
enum class TLanguage { English, Japanese };

// The language a locale asks for: the first of lcAll, lcMessages and lang
// that is set and not empty decides; Japanese when it begins with "ja",
// English otherwise. When none is set, the system's interface language
// decides: Japanese for Japanese, English for any other and when unknown.
// Null pointers count as unset.
TLanguage LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang,
                             platform::TInterfaceLanguage system);

// The language of this process's environment (LC_ALL, LC_MESSAGES, LANG)
// and, when none of them is set, of the system's interface.
TLanguage UserLanguage();

// The language every catalogue text is given in from now on; English until
// a front end sets it, which it does once at start-up.
void SetLanguage(TLanguage language);
TLanguage CurrentLanguage();

} // namespace vellimor
