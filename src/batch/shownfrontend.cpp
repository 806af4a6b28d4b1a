#include "batch/shownfrontend.h"

#include "text/controlescapes.h"

namespace vellimor {

namespace {

// Calls show with text, or with its escaped form when it needs one: the
// status texts of the long steps come many times a second and are passed on
// without a copy.
template <typename F> void Pass(const std::string& text, F show) {
    if (HasControls(text))
        show(EscapeControls(text));
    else
        show(text);
}

} // namespace

void TShownFrontEnd::AddLogLine(const std::string& text, TLogColour colour) {
    Pass(text, [&](const std::string& t) { Shown.AddLogLine(t, colour); });
}

void TShownFrontEnd::ReplaceEntryLine(const std::string& text, TLogColour colour) {
    Pass(text, [&](const std::string& t) { Shown.ReplaceEntryLine(t, colour); });
}

void TShownFrontEnd::SetStatus(const std::string& text) {
    Pass(text, [&](const std::string& t) { Shown.SetStatus(t); });
}

void TShownFrontEnd::ShowMessage(const std::string& text, TSettingField field) {
    Pass(text, [&](const std::string& t) { Shown.ShowMessage(t, field); });
}

} // namespace vellimor
