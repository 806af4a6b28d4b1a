// A front end for the core tests: keeps the log as the window would (one
// line per entry, replaced in place), every status text, every question, and
// answers questions and abort polls as told.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "batch/frontend.h"

namespace vellimor::test {

struct TRecordedLine {
    std::string Text;
    TLogColour Colour;
};

class TRecordingFrontEnd : public TBatchFrontEnd {
  public:
    void ClearLog() override {
        Log.clear();
        ++Clears;
    }
    void AddLogLine(const std::string& text, TLogColour colour) override {
        Log.push_back({text, colour});
    }
    void ReplaceEntryLine(const std::string& text, TLogColour colour) override {
        Log.back() = {text, colour};
    }
    void SetStatus(const std::string& text) override { Statuses.push_back(text); }
    bool Confirm(const std::string& text) override {
        Questions.push_back(text);
        return AnswerStart;
    }
    bool ConfirmWarning(const std::string& text) override {
        Warnings.push_back(text);
        return AnswerWarning;
    }
    void ShowMessage(const std::string& text, TSettingField field) override {
        Messages.push_back(text);
        MessageField = field;
    }
    bool AbortRequested() override { return Polls++ >= AbortAfterPolls; }
    void EntryDone(const TEntryReport& report, const TTrimmedDrawing* trimmed) override {
        Done.push_back(report);
        DeletedShown.push_back(trimmed ? int(trimmed->Deleted.size()) : -1);
    }
    // Called from the converting threads, so it takes a lock.
    void DrawingInHand(const TEntryReport& report, const TTrimmedDrawing& trimmed) override {
        std::lock_guard lock(*InHandMutex);
        InHand[report.Position] += int(trimmed.Deleted.size()) + 1; // twice shows as too many
    }

    bool AnswerStart = true;
    bool AnswerWarning = true;
    int AbortAfterPolls = 1 << 30; // polls answered false before the first true

    std::vector<TRecordedLine> Log;
    std::vector<std::string> Statuses;
    std::vector<std::string> Questions, Warnings, Messages;
    TSettingField MessageField = TSettingField::Sources;
    std::vector<TEntryReport> Done;
    std::vector<int> DeletedShown; // entries deleted in the drawing shown, -1 when none was
    // By list position: 1 + the entries deleted in the drawing in hand.
    std::map<std::size_t, int> InHand;
    std::shared_ptr<std::mutex> InHandMutex = std::make_shared<std::mutex>(); // assignable
    int Clears = 0;
    int Polls = 0;
};

} // namespace vellimor::test
