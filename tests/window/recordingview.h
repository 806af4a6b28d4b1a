// A window view for the model's tests: it records everything the model tells
// it, holds what the destination controls hold as a user left them, answers
// questions and dialogs as the test set beforehand, and carries the wake
// calls of a run's worker thread to the test's thread, which plays the
// window's thread and runs the model's Deliver there.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "window/windowmodel.h"
#include "window/windowview.h"

namespace vellimor::test {

struct TShownLine {
    std::string Text;
    TLogColour Colour;
    bool operator==(const TShownLine&) const = default;
};

struct TAsked {
    std::string Text;
    TAskKind Kind;
    TAskDefault Default;
};

struct TDialogCall {
    std::string Title;
    std::string Folder;
    std::string FilterName; // the open dialog's only
    std::string Pattern;    // the open dialog's only
};

// Wake calls from any thread, waited for on the test's thread, which plays
// the window's thread.
class TWakeSignal {
  public:
    void Wake() {
        std::lock_guard<std::mutex> hold(Lock);
        ++Wakes;
        Woken.notify_all();
    }
    // Calls deliver whenever woken, until done() holds; false when it still
    // does not after timeout.
    bool DeliverUntil(const std::function<void()>& deliver, const std::function<bool()>& done,
                      std::chrono::seconds timeout = std::chrono::seconds(120)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            std::unique_lock<std::mutex> hold(Lock);
            if (!Woken.wait_until(hold, deadline, [this] { return Wakes > 0; }))
                return false;
            Wakes = 0;
            hold.unlock();
            deliver();
        }
        return true;
    }

  private:
    std::mutex Lock;
    std::condition_variable Woken;
    int Wakes = 0;
};

class TRecordingView : public TWindowView {
  public:
    // The model whose CloseRequested a close asks again, as a window does.
    TWindowModel* Model = nullptr;

    // ---- Carrying the worker's calls to the test's thread ----
    void Wake() override { Signal.Wake(); }
    // Runs the model's Deliver on this thread whenever it was woken, until
    // done() holds; false when it still does not after timeout.
    bool DeliverUntil(const std::function<bool()>& done,
                      std::chrono::seconds timeout = std::chrono::seconds(120)) {
        return Signal.DeliverUntil([this] { Model->Deliver(); }, done, timeout);
    }
    // Delivers until the run in hand has ended.
    bool RunToEnd() {
        return DeliverUntil([this] { return !Model->Running(); });
    }

    // ---- The source list ----
    void ShowSources(const std::vector<std::string>& entries, const std::string& countText,
                     int scrollWidth) override {
        Entries = entries;
        CountText = countText;
        ScrollWidth = scrollWidth;
        ++SourceShows;
    }
    std::vector<int> SelectedSources() override { return Selected; }

    // ---- The destination page ----
    void ShowDestination(const TDestinationControls& controls) override { Controls = controls; }
    TDestinationControls ReadDestination() override { return Controls; }

    // ---- The window's place ----
    TWindowPlace Place() override { return WindowPlace; }
    void SetPlace(const TWindowPlace& place) override {
        WindowPlace = place;
        Placed.push_back(place);
    }
    std::vector<TScreenArea> Screens() override { return ScreenAreas; }

    // ---- Status bar and log ----
    void SetStatus(const std::string& text) override {
        Statuses.push_back(text);
        if (OnStatus)
            OnStatus(text);
    }
    void ClearLog() override {
        Log.clear();
        ++Clears;
    }
    void AddLogLine(const std::string& text, TLogColour colour) override {
        Log.push_back({text, colour});
        if (OnLogLine)
            OnLogLine(text);
    }
    void ReplaceLastLogLine(const std::string& text, TLogColour colour) override {
        if (Log.empty())
            Log.push_back({text, colour});
        else
            Log.back() = {text, colour};
    }

    void ShowPage(TWindowPage page) override {
        Page = page;
        Pages.push_back(page);
    }
    void Focus(TWindowControl control) override { Focused.push_back(control); }
    void SetBusy(bool busy) override {
        Busy = busy;
        BusyCalls.push_back(busy);
    }

    // ---- Questions and dialogs ----
    bool Ask(const std::string& text, TAskKind kind, TAskDefault defaultButton) override {
        Questions.push_back({text, kind, defaultButton});
        if (OnAsk)
            OnAsk(Questions.back());
        return kind == TAskKind::Warning ? AnswerWarnings : AnswerQuestions;
    }
    void Tell(const std::string& text) override {
        Messages.push_back(text);
        if (OnTell)
            OnTell(text);
    }
    std::vector<std::string> ChooseFiles(const std::string& title, const std::string& folder,
                                         const std::string& filterName,
                                         const std::string& pattern) override {
        Dialogs.push_back({title, folder, filterName, pattern});
        return FilesToChoose;
    }
    std::string ChooseFolder(const std::string& title, const std::string& folder) override {
        Dialogs.push_back({title, folder, "", ""});
        return FolderToChoose;
    }

    void CancelDialog() override { ++Cancels; }
    void ShowEntry(const TEntryContent& content) override { EntryViews.push_back(content); }
    void Close() override {
        ++Closes;
        ClosedNow = Model && Model->CloseRequested();
    }

    // What the test sets: the user's selection and controls, the screens,
    // the answers, and calls made when a line or status comes.
    std::vector<int> Selected;
    TDestinationControls Controls;
    TWindowPlace WindowPlace;
    std::vector<TScreenArea> ScreenAreas = {{0, 0, 1920, 1040}};
    bool AnswerQuestions = true;
    bool AnswerWarnings = true;
    std::vector<std::string> FilesToChoose;
    std::string FolderToChoose;
    std::function<void(const std::string&)> OnLogLine, OnStatus, OnTell;
    std::function<void(const TAsked&)> OnAsk;

    // What the model told.
    std::vector<std::string> Entries;
    std::string CountText;
    int ScrollWidth = -1;
    int SourceShows = 0;
    std::vector<TWindowPlace> Placed;
    std::vector<std::string> Statuses;
    std::vector<TShownLine> Log;
    int Clears = 0;
    TWindowPage Page = TWindowPage::Sources;
    std::vector<TWindowPage> Pages;
    std::vector<TWindowControl> Focused;
    bool Busy = false;
    std::vector<bool> BusyCalls;
    std::vector<TAsked> Questions;
    std::vector<std::string> Messages;
    std::vector<TDialogCall> Dialogs;
    std::vector<TEntryContent> EntryViews;
    int Cancels = 0; // dialogs the model ended
    int Closes = 0;
    bool ClosedNow = false; // what the model answered the close after a run

  private:
    TWakeSignal Signal;
};

} // namespace vellimor::test
