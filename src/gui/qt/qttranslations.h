// Qt's own texts in the window's language, from the translations Qt is
// installed with: the file and folder dialogs and what Qt gives widgets of
// its own (the tab bar's scroll buttons). The window's questions label their
// buttons themselves (dialogs.h), also where no translation is installed.
#pragma once

#include "messages/language.h"

class QTranslator;

namespace vellimor {

// Installs Qt's translation of its own texts into language, when it is not
// English (Qt's own) and the translation is installed; answers the
// translator, which the application owns, or null when none was installed.
QTranslator* InstallQtTranslations(TLanguage language);

} // namespace vellimor
