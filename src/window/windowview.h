// What the window model asks of a window: the few things only a toolkit can
// do (show texts in controls, ask a question, pick files, post a call to the
// window's thread). The Qt and the Win32 window each implement it; every
// rule about what to show and when lives in the model (windowmodel.h).
// Every text is UTF-8; every call but Wake comes on the window's thread.
#pragma once

#include <string>
#include <vector>

#include "batch/frontend.h"
#include "window/entrycontent.h"
#include "window/windowlayout.h"

namespace vellimor {

// The kind of a yes/no question.
enum class TAskKind {
    Question, // a question icon
    Warning,  // a warning icon: the answer may lose data
};

// The button a question's Enter key presses.
enum class TAskDefault { Yes, No };

// What the destination page's controls hold.
struct TDestinationControls {
    int DestMode = 0;      // index of RadioGroup1, -1 when none is chosen
    int CollisionMode = 1; // index of RadioGroup2, -1 when none is chosen
    std::string DestFolder;
    std::string MoveFolder;
};

class TWindowView {
  public:
    virtual ~TWindowView() = default;

    // Asks the window's thread to call TWindowModel::Deliver soon. Safe from
    // any thread, also while the window's thread waits for nothing.
    virtual void Wake() = 0;

    // The source list: its entries in order, the count text for LabelA1 and
    // the horizontal scroll width of ListBox1 in device-independent pixels.
    virtual void ShowSources(const std::vector<std::string>& entries, const std::string& countText,
                             int scrollWidth) = 0;
    // The 0-based rows of ListBox1 that are selected.
    virtual std::vector<int> SelectedSources() = 0;

    // The destination page's controls.
    virtual void ShowDestination(const TDestinationControls& controls) = 0;
    virtual TDestinationControls ReadDestination() = 0;

    // The window's place and client size in device-independent pixels (the
    // position as the system gives it), and the areas of the screens it may
    // be shown on.
    virtual TWindowPlace Place() = 0;
    virtual void SetPlace(const TWindowPlace& place) = 0;
    virtual std::vector<TScreenArea> Screens() = 0;

    // The status bar's text.
    virtual void SetStatus(const std::string& text) = 0;
    // The log: empty it, add a line, replace the last line.
    virtual void ClearLog() = 0;
    virtual void AddLogLine(const std::string& text, TLogColour colour) = 0;
    virtual void ReplaceLastLogLine(const std::string& text, TLogColour colour) = 0;

    // Brings a page to the front; gives a control the keyboard focus.
    virtual void ShowPage(TWindowPage page) = 0;
    virtual void Focus(TWindowControl control) = 0;

    // While busy, the window takes no input but Esc (TWindowModel::Escape)
    // and closing (TWindowModel::CloseRequested).
    virtual void SetBusy(bool busy) = 0;

    // A yes/no message box; true for Yes.
    virtual bool Ask(const std::string& text, TAskKind kind, TAskDefault defaultButton) = 0;
    // A message box with an OK button.
    virtual void Tell(const std::string& text) = 0;
    // An open dialog for several existing files starting in folder, showing
    // the files whose names end in pattern (".jww") in any letter case; the
    // chosen paths in the dialog's order, none when cancelled.
    virtual std::vector<std::string> ChooseFiles(const std::string& title,
                                                 const std::string& folder,
                                                 const std::string& filterName,
                                                 const std::string& pattern) = 0;
    // A folder picker starting in folder; the chosen folder, empty when cancelled.
    virtual std::string ChooseFolder(const std::string& title, const std::string& folder) = 0;
    // Ends the message box or dialog the window waits in (Ask, Tell and the
    // pickers above), if any, as if cancelled: a question answers No, a
    // picker chooses nothing. The model calls it when a stop comes while
    // one is open, so that the stop takes effect at once.
    virtual void CancelDialog() = 0;

    // Opens the view of one entry of the last run.
    virtual void ShowEntry(const TEntryContent& content) = 0;
    // Closes the window (after a run that closing stopped has ended); the
    // view asks CloseRequested again. It must not destroy the model before
    // this call has returned.
    virtual void Close() = 0;
};

} // namespace vellimor
