// Qt's own texts (the buttons of message boxes, the file dialogs) in the
// user's language, from the translations Qt is installed with.
#pragma once

#include "messages/language.h"

class QTranslator;

namespace vellimor {

// Installs Qt's translation of its own texts into language, when it is not
// English (Qt's own) and the translation is installed; answers the
// translator, which the application owns, or null when none was installed.
QTranslator* InstallQtTranslations(TLanguage language);

} // namespace vellimor
