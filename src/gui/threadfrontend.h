// Carries the calls of a batch run on a worker thread over to a front end
// that lives on the window's thread. Reports are queued in the order they
// are made; questions and the abort poll wait until the window's thread has
// answered them, after everything reported before.
#pragma once

#include "batch/frontend.h"

class QObject;

namespace vellimor {

class TThreadFrontEnd : public TBatchFrontEnd {
  public:
    // Forwards to target, which is called only on the thread of context.
    TThreadFrontEnd(TBatchFrontEnd& target, QObject* context) : Target(target), Context(context) {}

    void SetStatus(const std::string& text) override;
    void ClearLog() override;
    void AddLogLine(const std::string& text, TLogColour colour) override;
    void ReplaceEntryLine(const std::string& text, TLogColour colour) override;
    void SetProgress(int position, int total) override;
    bool Confirm(const std::string& text) override;
    bool ConfirmWarning(const std::string& text) override;
    void ShowMessage(const std::string& text, TBatchTab tab, TBatchField focus) override;
    // Waits for the window's thread, so that a key pressed before the poll
    // is seen by it.
    bool AbortRequested() override;

  private:
    TBatchFrontEnd& Target;
    QObject* Context;
};

} // namespace vellimor
