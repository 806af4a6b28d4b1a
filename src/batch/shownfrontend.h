// The front end a batch run talks through: whatever it shows reaches the real
// front end with its control bytes written as escapes, so that a file name
// never drives a terminal or forges a line of the log, in any front end.
#pragma once

#include "batch/frontend.h"

namespace vellimor {

// Passes every call on to the front end it wraps; the texts of the log, the
// status and the settings messages pass through EscapeControls (the reports
// keep the exact names). The run's questions have line breaks of their own
// and no names, and pass as they are.
class TShownFrontEnd : public TBatchFrontEnd {
  public:
    explicit TShownFrontEnd(TBatchFrontEnd& shown) : Shown(shown) {}

    void ClearLog() override { Shown.ClearLog(); }
    void AddLogLine(const std::string& text, TLogColour colour) override;
    void ReplaceEntryLine(const std::string& text, TLogColour colour) override;
    void SetStatus(const std::string& text) override;
    void SetProgress(int position, int total) override { Shown.SetProgress(position, total); }
    bool Confirm(const std::string& text) override { return Shown.Confirm(text); }
    bool ConfirmWarning(const std::string& text) override { return Shown.ConfirmWarning(text); }
    void ShowMessage(const std::string& text, TSettingField field) override;
    bool AbortRequested() override { return Shown.AbortRequested(); }
    void EntryDone(const TEntryReport& report, const TTrimmedDrawing* trimmed) override {
        Shown.EntryDone(report, trimmed);
    }
    void DrawingInHand(const TEntryReport& report, const TTrimmedDrawing& trimmed) override {
        Shown.DrawingInHand(report, trimmed);
    }
    int64_t PictureMemoryBound(int64_t entities, int64_t textBytes) const override {
        return Shown.PictureMemoryBound(entities, textBytes);
    }

  private:
    TBatchFrontEnd& Shown;
};

} // namespace vellimor
