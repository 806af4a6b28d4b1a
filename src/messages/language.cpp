#include "messages/language.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace vellimor {

namespace {

std::atomic<TLanguage> Current{TLanguage::English};

} // namespace

TLanguage LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang,
                             platform::TInterfaceLanguage system) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value && *value)
            return std::strncmp(value, "ja", 2) == 0 ? TLanguage::Japanese : TLanguage::English;
    }
    return system == platform::TInterfaceLanguage::Japanese ? TLanguage::Japanese
                                                            : TLanguage::English;
}

TLanguage UserLanguage() {
    return LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                              std::getenv("LANG"), platform::InterfaceLanguage());
}

void SetLanguage(TLanguage language) {
    Current.store(language);
}

TLanguage CurrentLanguage() {
    return Current.load();
}

} // namespace vellimor
