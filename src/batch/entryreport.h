// What the batch run learnt about one list entry: where it came from and
// went, how it ended and why, and the trimming pass's figures. The run keeps
// one per entry it took up and hands each to the front end when it is done;
// front ends only show what it holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/status.h"
#include "trim/cutoutside.h"

namespace vellimor {

class TJwwData;

// How an entry ended, as the counters count it.
enum class TEntryOutcome {
    Converted, // saved from a cleanly loaded drawing
    Partial,   // saved although the load stopped inside the drawing
    Failed,    // refused by a check, not loadable, or not saved
};

struct TEntryReport {
    std::size_t Position = 0; // 0-based position in the list
    std::string Source;
    std::string Destination; // empty when the entry failed its checks
    TEntryOutcome Outcome = TEntryOutcome::Failed;
    // The log line's own reason text ("[Error]ファイルが存在しない",
    // "[注意]異常ファイル？変換続行"); empty for a clean conversion.
    std::string Reason;
    // Why, from the step that failed (the load, the explosion or the save);
    // empty when no step said more than Reason. Reports give it in English.
    TPhrase Cause;
    bool Loaded = false;  // a load was made; Load holds its answer
    TStatus Load;         // stage, offset and message of the load
    bool Trimmed = false; // the trimming pass ran to its end; Figures hold its work
    TCutFigures Figures;
    int64_t BytesIn = -1;     // size of the source, -1 when not read
    int64_t BytesOut = -1;    // size of the result (what a dry run would write), -1 when none
    // Time the entry took, in milliseconds to the microsecond: a small
    // drawing takes less than one.
    double Milliseconds = 0;
    bool DryRun = false;      // nothing was written for it
    // The conversion changed nothing (nothing deleted, no insert dissolved,
    // no image dropped) and the destination is the source itself: the file
    // was left as it was, neither written nor backed up.
    bool Unchanged = false;
    // Where the file that stood at the destination was kept (its .BAK, its
    // .BK1 or its copy in the move-to folder); empty when none was.
    std::string PreviousFile;
};

// The drawing of an entry after the trimming pass, for pictures: the records
// the pass deleted are still stored, and Deleted names them.
struct TTrimmedDrawing {
    const TJwwData& Doc;
    const std::vector<TDeletedEntry>& Deleted;
};

// The outcome's word in reports: "converted", "partial" or "failed".
const char* OutcomeName(TEntryOutcome outcome);

} // namespace vellimor
