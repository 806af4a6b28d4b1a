// The batch conversion run: checks the settings, asks for confirmation, then
// checks, loads, dissolves, trims and saves every list entry in turn,
// reporting each one through the front end as a coloured log line, status
// texts and counters.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "batch/batchsettings.h"
#include "batch/frontend.h"
#include "batch/runlocks.h"
#include "batch/runplan.h"
#include "batch/shownfrontend.h"

namespace vellimor {

class TJwwData;

// How a run ended.
enum class TBatchOutcome {
    Invalid,   // a settings check failed; nothing was touched
    Cancelled, // a confirmation was answered no; nothing was touched
    Finished,  // every entry was taken up
    Aborted,   // the user stopped the run between two files
};

class TBatchRun {
  public:
    // A run on the program's one document, reporting to frontEnd.
    TBatchRun(TJwwData& doc, TBatchFrontEnd& frontEnd)
        : Doc(doc), Shown(frontEnd), FrontEnd(Shown) {}

    // Settings and list of the next run; Run normalises the folders in
    // Settings. The entries are full paths, in the list's order.
    TBatchSettings Settings;
    std::vector<std::string> Entries;

    // A dry run loads, dissolves and trims every entry and reports all of
    // it, but writes, renames, copies and deletes nothing, and asks nothing.
    bool DryRun = false;

    // Asked once the plan is made and the settings passed their checks,
    // before anything is asked or touched: false ends the run as Invalid
    // (the caller says why). A front end checks its own files against the
    // plan here.
    std::function<bool(const TRunPlan&)> AcceptPlan;

    // The memory the entries converted side by side share, in bytes: each
    // step of an entry waits until its bound fits (see entrymemory.h); 0 is
    // half of what the process can have (platform::MemoryCeiling).
    int64_t SharedMemory = 0;
    // The most the entries side by side held of it at once in the last run.
    int64_t SharedMemoryPeak = 0;

    // The whole run.
    TBatchOutcome Run();

    // Empties the document and the bound images of the drawing in hand.
    void ReleaseDrawing();

    // Counters of the last run.
    int ConvertedCount = 0; // saved from a cleanly loaded drawing
    int PartialCount = 0;   // saved although the load stopped inside the drawing
    int FailedCount = 0;    // refused by a check, not loadable, or not saved
    // The last run's closing status text (empty before the loop ended).
    std::string Summary;
    // One report per entry taken up by the last run, in list order.
    std::vector<TEntryReport> Reports;
    // The plan of the last run that passed its settings checks: every
    // entry's source, destination and kept files, made before the first write.
    TRunPlan Plan;

  private:
    void ReadSettings();
    bool Validate();
    bool ConfirmStart();
    // Convert the entries one after the other, or up to jobs of them side
    // by side; answer whether the user stopped the run.
    bool ConvertInTurn();
    bool ConvertSideBySide(unsigned jobs);

    TJwwData& Doc;
    // The front end, reached through Shown: no name's control bytes reach it.
    TShownFrontEnd Shown;
    TBatchFrontEnd& FrontEnd;
    TRunLocks Locks;
};

// Empties doc and deletes the work files of its bound images.
void ReleaseDrawingOf(TJwwData& doc);

// The date and time of now as the start and closing lines show them:
// "YYYY/MM/DD HH:MM:SS" in local time.
std::string RunTimeStamp();

} // namespace vellimor
