// The window's rules, whatever toolkit shows it: start-up and shut-down with
// the settings file, the source list and the three ways of filling it, the
// folder pickers, the batch run on a worker thread with its questions, Esc
// and closing during a run, the log with a detail line under every entry,
// and the view of an entry of the last run. A view (TWindowView) forwards
// its controls' events to the handlers below and shows what the model tells
// it; every handler runs on the window's thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch/batchrun.h"
#include "blocks/blocktree.h"
#include "document/boundimages.h"
#include "window/runbridge.h"
#include "window/settingsfile.h"
#include "window/sourcelist.h"
#include "window/windowview.h"

namespace vellimor {

class TJwwData;

// What the window is started with.
struct TWindowSetup {
    std::string SettingsPath;           // read when shown, written when closed
    std::vector<std::string> Arguments; // command-line files and folders, absolute
    std::string HomeFolder;             // where the open dialog starts by default
    TPictureLimits PictureLimits;       // what the pictures of one run may cost
    // Estimated bytes the block explosion of one drawing may take: the
    // command line's default, so that a drawing the command line refuses
    // cannot take the window's machine into its memory's end.
    int64_t ExplodeMemoryLimit = DefaultExplodeMemoryLimit;
};

class TWindowModel : private TBatchFrontEnd {
  public:
    TWindowModel(TWindowView& view, TWindowSetup setup);
    // Stops a run still going (its questions answer No) and waits for it.
    ~TWindowModel() override;
    TWindowModel(const TWindowModel&) = delete;
    TWindowModel& operator=(const TWindowModel&) = delete;

    // The window is shown the first time: makes the image work folder,
    // reads the settings file into the controls and the window's place,
    // and lists the command-line arguments.
    void FormShow();
    // The user asks to close the window. Answers true when it may close now
    // (the settings file is then written and the work folder removed);
    // during a run, asks whether to stop after the file in hand, and closes
    // the window through the view once the run has ended.
    bool CloseRequested();
    // The program is asked to stop without a question (a stop signal, the
    // session ending): as a confirmed close does. A message box or dialog
    // the window waits in is ended as if cancelled (a question answers No:
    // a run it would have started does not start), and none is shown from
    // then on. Answers true when the window may close now (closing it
    // writes the settings file and removes the work folder); during a run,
    // false: the run stops after the files in hand, and the window closes
    // through the view once it has ended.
    bool StopWithoutAsking();
    // The view calls this on the window's thread now and then (a timer):
    // once a stop signal (SIGTERM, SIGHUP, Ctrl-C) has arrived, stops as
    // StopWithoutAsking does and closes the window through the view. A
    // second signal ends the program at once, after removing the temporary
    // file of the save in hand and the work folder.
    void PollStopSignals();

    // Paths dropped on the window (files and folders).
    void Drop(const std::vector<std::string>& paths);
    // ButtonA: files chosen in the open dialog.
    void ButtonAClick();
    // ButtonR: removes the selected entries.
    void ButtonRClick();
    // ButtonC: removes every entry when the user confirms.
    void ButtonCClick();
    // Button1, Button2: the destination and the move-to folder pickers.
    void Button1Click();
    void Button2Click();
    // Button3: checks the settings, asks, and starts the run on a worker thread.
    void Button3Click();
    // Esc: during a run, stops it before the next file.
    void Escape();
    // The entry at row was double-clicked: opens its view when the last run
    // took it up.
    void EntryActivated(int row);
    // Runs what the worker thread queued for the window's thread (after the
    // view's Wake).
    void Deliver();

    // True while a run is going on.
    bool Running() const { return Worker.joinable(); }
    const TSourceList& Sources() const { return SourceList; }
    const TWindowSettings& Stored() const { return Settings; }
    // The private work folder of the bound images, with its trailing
    // separator: made when the window is shown, removed when it closes.
    const std::string& ImageFolder() const { return Images.WorkFolder(); }
    // The reports of the entries the last run took up, in list order.
    const std::vector<TEntryReport>& EntryReports() const { return Reports; }
    // The content of the view of the entry at row, as EntryActivated shows it.
    std::optional<TEntryContent> EntryContent(int row) const;

  private:
    void AddPaths(const std::vector<std::string>& paths);
    void ShowSourceList();
    void PlaceWindow();
    void ReadControls();
    void FormClose();
    void PickFolder(bool destination);
    void RunEnded();
    // The view's dialogs, none once a stop has come; a dialog a stop ended
    // answers as cancelled.
    template <class T, class Show> T InDialog(T cancelled, Show show);
    bool Ask(const std::string& text, TAskKind kind, TAskDefault defaultButton);
    void Tell(const std::string& text);
    std::vector<std::string> ChooseFiles(const std::string& title, const std::string& folder,
                                         const std::string& filterName, const std::string& pattern);
    std::string ChooseFolder(const std::string& title, const std::string& folder);

    // The window's side of the run, on the window's thread (through Bridge).
    void SetStatus(const std::string& text) override;
    void ClearLog() override;
    void AddLogLine(const std::string& text, TLogColour colour) override;
    void ReplaceEntryLine(const std::string& text, TLogColour colour) override;
    bool Confirm(const std::string& text) override;
    bool ConfirmWarning(const std::string& text) override;
    void ShowMessage(const std::string& text, TSettingField field) override;
    bool AbortRequested() override;
    void EntryDone(const TEntryReport& report, const TTrimmedDrawing* trimmed) override;

    TWindowView& View;
    TWindowSetup Setup;
    TBindImageStore Images;
    std::unique_ptr<TJwwData> Doc;
    TSourceList SourceList;
    TWindowSettings Settings;
    bool Started = false;
    bool Closed = false;
    bool CloseAfterRun = false;
    bool StopSignalled = false;
    bool Stopping = false; // a stop without a question has come
    int OpenDialogs = 0;   // the view's dialogs on the stack
    bool AbortFlag = false;
    std::unique_ptr<TRunBridge> Bridge;
    // The bridge of a run that has just ended, kept until its last call returns.
    std::vector<std::unique_ptr<TRunBridge>> Finished;
    int Delivering = 0; // Deliver calls on the stack
    std::thread Worker;
    TBatchOutcome LastOutcome = TBatchOutcome::Invalid;
    // The log line of the entry in hand, kept with its report when it is done.
    std::string EntryLine;
    TLogColour EntryColour = TLogColour::Black;
    // What the last run told of its entries, with their log lines and
    // pictures by list position.
    std::vector<TEntryReport> Reports;
    std::map<std::size_t, std::pair<std::string, TLogColour>> EntryLines;
    std::map<std::size_t, std::shared_ptr<const TPictureScene>> Pictures;
};

} // namespace vellimor
