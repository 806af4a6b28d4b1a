// The language of the catalogue, and the locale variables that choose it,
// set for a test's time.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "messages/language.h"

namespace vellimor::test {

// The catalogue's language set for as long as it lives; then it is as it was.
class TLanguageScope {
  public:
    explicit TLanguageScope(TLanguage language) : Before(CurrentLanguage()) {
        SetLanguage(language);
    }
    ~TLanguageScope() { SetLanguage(Before); }
    TLanguageScope(const TLanguageScope&) = delete;
    TLanguageScope& operator=(const TLanguageScope&) = delete;

  private:
    TLanguage Before;
};

// The variables that choose the language set as given (the others unset)
// for as long as it lives; then they and the catalogue's language are as
// they were.
class TLanguageEnvironment {
  public:
    explicit TLanguageEnvironment(const char* lang) : Language(CurrentLanguage()) {
        for (const char* name : Variables) {
            const char* value = std::getenv(name);
            Saved.push_back({name, value != nullptr, value ? value : ""});
            Set(name, nullptr);
        }
        Set("LANG", lang);
    }
    ~TLanguageEnvironment() {
        for (const TSaved& s : Saved)
            Set(s.Name, s.Was ? s.Value.c_str() : nullptr);
        SetLanguage(Language);
    }

  private:
    static void Set(const char* name, const char* value) {
#ifdef _WIN32
        _putenv_s(name, value ? value : ""); // an empty value removes it
#else
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
#endif
    }
    static constexpr const char* Variables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    struct TSaved {
        const char* Name;
        bool Was;
        std::string Value;
    };
    std::vector<TSaved> Saved;
    TLanguage Language;
};

} // namespace vellimor::test
