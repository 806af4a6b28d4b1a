// The display language: the language the user chose for the system's own
// texts, where the system keeps one apart from the environment's locale.
#pragma once

namespace vellimor::platform {

// The language the user chose for the system's own texts, where the system
// keeps one apart from the locale variables of the environment.
enum class TInterfaceLanguage {
    Unknown,  // the system keeps none (POSIX: the locale variables are all)
    Japanese, // its primary language is Japanese
    Other,
};
// On Windows the user's display language (GetUserDefaultUILanguage);
// Unknown elsewhere.
TInterfaceLanguage InterfaceLanguage();

} // namespace vellimor::platform
