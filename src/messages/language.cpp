#include "messages/language.h"

#include <atomic>
#include <cstring>
#include <optional>
#include <string>

#include "platform/process.h"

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
    const std::optional<std::string> all = platform::EnvironmentVariable("LC_ALL");
    const std::optional<std::string> messages = platform::EnvironmentVariable("LC_MESSAGES");
    const std::optional<std::string> lang = platform::EnvironmentVariable("LANG");
    auto text = [](const std::optional<std::string>& v) { return v ? v->c_str() : nullptr; };
    return LanguageFromLocale(text(all), text(messages), text(lang), platform::InterfaceLanguage());
}

void SetLanguage(TLanguage language) {
    Current.store(language);
}

TLanguage CurrentLanguage() {
    return Current.load();
}

} // namespace vellimor
