#include "batch/batchrun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <optional>

#include "batch/backup.h"
#include "batch/destname.h"
#include "batch/detailtext.h"
#include "batch/entrycheck.h"
#include "batch/entrymemory.h"
#include "batch/memorybudget.h"
#include "batch/parallelentries.h"
#include "batch/pathname.h"
#include "blocks/explode.h"
#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "jww/jwwversion.h"
#include "messages/messages.h"
#include "parallel/parallelfor.h"
#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "platform/filestatus.h"
#include "platform/memory.h"
#include "trim/cutoutside.h"

namespace vellimor {

namespace {

const std::string Arrow = " → ";

struct TSettingsCheck {
    TMessage Message;
    TSettingField Field;
};

// True when the document holds no drawing worth writing: the load stopped
// before anything of the entity list was read, or the block inserts nest
// beyond what can be dissolved, so that saving would drop their content.
bool NothingOfDrawingRead(const TStatus& load) {
    return load.Stage == TLoadStage::NotStarted || load.Stage == TLoadStage::Header ||
           load.Stage == TLoadStage::BlockTree;
}

// The settings message of a list in which the entry writer would write over
// the source of the entry victim.
std::string SourceOverwriteMessage(const std::string& writer, const std::string& victim) {
    return Message(TMessage::SettingSourceOverwritten, {victim, writer});
}

bool VersionRefused(const TJwwData& doc) {
    return doc.Header.Version != 0 && doc.Header.Version < MinJwwVersion;
}

// True when the explosion and the pass changed nothing: the drawing had no
// insert, nothing was deleted and every bound image is kept.
bool NothingChanged(const TCutFigures& f) {
    return f.Kinds[KindBlock].Before == 0 && f.InsertsDissolved == 0 &&
           f.Total(&TKindFigures::Copies) == 0 && f.Total(&TKindFigures::Deleted) == 0 &&
           f.ImagesDropped() == 0;
}

// What the save finds at an entry's destination.
enum class TKeeping {
    None,      // nothing to keep: no file there, or the policy overwrites it
    Keeps,     // the file there is kept where the plan says
    Unplanned, // a file came there after the plan was made
};

} // namespace

// One entry's conversion: its checks, load, explosion, trimming and save on doc,
// reported to frontEnd, its outcome counted. Entries that run side by side
// have a document and a front end each.
class TEntryConversion {
  public:
    TEntryConversion(const TBatchSettings& settings, const std::vector<std::string>& entries,
                     const TRunPlan& plan, TRunLocks& locks, TJwwData& doc,
                     TBatchFrontEnd& frontEnd, bool dryRun)
        : Settings(settings), Entries(entries), Plan(plan), Locks(locks), Doc(doc),
          FrontEnd(frontEnd), DryRun(dryRun) {}

    // Converts the entry, fills Report and hands it to the front end.
    void Convert(std::size_t index);

    // The report of the last entry converted.
    TEntryReport Report;

    int ConvertedCount = 0;
    int PartialCount = 0;
    int FailedCount = 0;
    // The last entry ran out of memory before its save touched any file, so
    // that converting it again changes nothing but its outcome.
    bool OutOfMemoryUntouched = false;
    // The budget the entries side by side share, or none in a run in turn.
    TMemoryBudget* Budget = nullptr;

  private:
    void ConvertListed(std::size_t index);
    void ConvertChecked(std::size_t index, const std::string& line);
    bool CheckEntry(const std::string& entry);
    // True when the plan lets entry index write and this run has the locks
    // of its folders (or they need none); otherwise fails the entry on its
    // log line and answers false.
    bool FailUnlessPlanned(std::size_t index, const std::string& line);
    // Loads the drawing of entry e into Doc within Budget (see the definition).
    TStatus Load(const std::string& e, TBlockCosts& blockCosts);
    // Replaces the entry's line by line + "..." + reason in red, shows
    // status and counts the entry as failed.
    void Fail(const std::string& line, TMessage reason, const std::string& status);
    void FailNoMemory(const std::string& line, const TPhrase& reason, const std::string& entry);
    bool Save(std::size_t index, const std::string& line);
    bool SaveNowhere(std::size_t index, const std::string& line);
    void SaveFailed(const std::string& line, const TStatus& saved);
    // Whether saving entry index keeps a previous file; Unplanned fails the
    // entry on its log line.
    TKeeping Keeping(std::size_t index, const std::string& line);

    const TBatchSettings& Settings;
    const std::vector<std::string>& Entries;
    const TRunPlan& Plan;
    TRunLocks& Locks;
    TJwwData& Doc;
    TBatchFrontEnd& FrontEnd;
    const bool DryRun;
    // The entries the pass deleted from the drawing in hand.
    std::vector<TDeletedEntry> TrimmedEntries;
    // The save of the entry in hand has begun to keep the previous file.
    bool FilesTouched = false;
    // What the entry holds of Budget until the conversion ends.
    TMemoryReservation Reserved;
};

std::string RunTimeStamp() {
    platform::TLocalTime t = platform::LocalTimeNow();
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.Year, t.Month, t.Day,
                  t.Hour, t.Minute, t.Second);
    return text;
}

void ReleaseDrawingOf(TJwwData& doc) {
    doc.Clear();
    doc.ImageStore().DeleteImageWorkFiles();
}

void TBatchRun::ReleaseDrawing() {
    ReleaseDrawingOf(Doc);
}

void TBatchRun::ReadSettings() {
    if (Settings.DestMode < DestSameFolder || Settings.DestMode > DestPrefixed)
        Settings.DestMode = DestSameFolder;
    if (Settings.CollisionMode < CollisionOverwrite || Settings.CollisionMode > CollisionMove)
        Settings.CollisionMode = CollisionBak;
    Settings.DestFolder = NormaliseFolder(Settings.DestFolder);
    Settings.MoveFolder = NormaliseFolder(Settings.MoveFolder);
}

bool TBatchRun::Validate() {
    const TBatchSettings& s = Settings;
    bool toFolder = s.DestMode > DestSameFolder;
    bool move = s.CollisionMode == CollisionMove;
    auto sourceInMoveFolder = [&] {
        for (const std::string& e : Entries) {
            std::string folder = FolderPart(e);
            if (SameName(folder, s.MoveFolder) || SameFolder(folder, s.MoveFolder))
                return true;
        }
        return false;
    };
    // The checks in the order they are made; the first that fails is shown.
    struct TCheck {
        bool Fails;
        TSettingsCheck Report;
    };
    TCheck checks[] = {
        {Entries.empty(), {TMessage::SettingNoSources, TSettingField::Sources}},
        {toFolder && s.DestFolder.empty(),
         {TMessage::SettingNoDestFolder, TSettingField::DestFolder}},
        {toFolder && !FolderExists(s.DestFolder),
         {TMessage::SettingDestFolderMissing, TSettingField::DestFolder}},
        {move && s.MoveFolder.empty(), {TMessage::SettingNoMoveFolder, TSettingField::MoveFolder}},
        {move && !FolderExists(s.MoveFolder),
         {TMessage::SettingMoveFolderMissing, TSettingField::MoveFolder}},
        {move && sourceInMoveFolder(),
         {TMessage::SettingSourceInMoveFolder, TSettingField::MoveFolder}},
        {toFolder && move &&
             (SameName(s.DestFolder, s.MoveFolder) || SameFolder(s.DestFolder, s.MoveFolder)),
         {TMessage::SettingDestIsMoveFolder, TSettingField::MoveFolder}},
    };
    for (const TCheck& c : checks) {
        if (c.Fails) {
            FrontEnd.ShowMessage(Message(c.Report.Message), c.Report.Field);
            return false;
        }
    }
    // Every path is planned before anything is written; no entry may write
    // over a file that another entry has still to read or has read.
    Plan = TRunPlan(Settings, Entries);
    if (std::optional<TSourceOverwrite> o = Plan.SourceOverwrite()) {
        TSettingField field =
            o->ByKeptFile && move ? TSettingField::MoveFolder : TSettingField::DestFolder;
        FrontEnd.ShowMessage(
            SourceOverwriteMessage(Plan.Entries[o->Writer].Source, Plan.Entries[o->Victim].Source),
            field);
        return false;
    }
    return true;
}

bool TBatchRun::ConfirmStart() {
    if (DryRun)
        return true; // nothing will be touched
    if (!FrontEnd.Confirm(Message(TMessage::ConfirmStart)))
        return false;
    // Whenever some destination is its own source, overwrite replaces it.
    if (Settings.CollisionMode == CollisionOverwrite &&
        (Settings.DestMode == DestSameFolder || Plan.AnyInPlace()))
        return FrontEnd.ConfirmWarning(Message(TMessage::InPlaceWarning));
    return true;
}

TBatchOutcome TBatchRun::Run() {
    ReadSettings();
    if (!Validate() || (AcceptPlan && !AcceptPlan(Plan)))
        return TBatchOutcome::Invalid;
    if (!ConfirmStart())
        return TBatchOutcome::Cancelled;

    const std::size_t n = Entries.size();
    platform::KeepFreedMemoryForReuse();
    FrontEnd.ClearLog();
    FrontEnd.AddLogLine(Message(TMessage::LogStart, {RunTimeStamp()}), TLogColour::Navy);
    ConvertedCount = PartialCount = FailedCount = 0;
    SharedMemoryPeak = 0;
    Summary.clear();
    Reports.clear();
    // A dry run writes nowhere: it keeps no other run out of a folder and
    // removes nothing.
    if (!DryRun)
        Locks.Prepare(Plan);
    const unsigned jobs = JobCount(Settings.Jobs, n);
    const bool aborted = jobs > 1 ? ConvertSideBySide(jobs) : ConvertInTurn();
    Locks.Release();
    ReleaseDrawing();

    if (aborted)
        FrontEnd.AddLogLine(Message(TMessage::LogAborted, {RunTimeStamp()}), TLogColour::Maroon);
    else
        FrontEnd.AddLogLine(Message(TMessage::LogFinished, {RunTimeStamp()}), TLogColour::Navy);
    Summary = Message(aborted ? TMessage::SummaryAborted : TMessage::SummaryFinished,
                      {std::to_string(ConvertedCount), std::to_string(PartialCount),
                       std::to_string(FailedCount), std::to_string(n)});
    FrontEnd.SetStatus(Summary);
    return aborted ? TBatchOutcome::Aborted : TBatchOutcome::Finished;
}

bool TBatchRun::ConvertInTurn() {
    const std::size_t n = Entries.size();
    TEntryConversion conversion(Settings, Entries, Plan, Locks, Doc, FrontEnd, DryRun);
    bool aborted = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (FrontEnd.AbortRequested()) {
            aborted = true;
            break;
        }
        FrontEnd.SetProgress(int(i + 1), int(n));
        conversion.Convert(i);
        Reports.push_back(std::move(conversion.Report));
    }
    ConvertedCount += conversion.ConvertedCount;
    PartialCount += conversion.PartialCount;
    FailedCount += conversion.FailedCount;
    return aborted;
}

bool TBatchRun::ConvertSideBySide(unsigned jobs) {
    // The entries side by side take at most half of what the process can
    // have; the rest is left to the program, its threads and what the
    // allocator keeps.
    TMemoryBudget budget(SharedMemory > 0 ? SharedMemory : platform::MemoryCeiling() / 2);
    TParallelEntries parallel(
        Entries.size(), jobs, Plan,
        [this, &budget](std::size_t i, TJwwData& doc, TBatchFrontEnd& frontEnd) {
            TEntryConversion c(Settings, Entries, Plan, Locks, doc, frontEnd, DryRun);
            c.Budget = &budget;
            c.Convert(i);
            ReleaseDrawingOf(doc);
            return TEntryCounts{c.ConvertedCount, c.PartialCount, c.FailedCount,
                                std::move(c.Report), c.OutOfMemoryUntouched};
        });
    // Each finished entry is reported in list order, as if it had run in
    // turn; the trimming's inner threads share the processors with the jobs.
    const unsigned before = WorkerThreadsSet();
    SetWorkerThreads(std::max(1u, WorkerThreads() / jobs));
    const std::optional<bool> aborted = parallel.Run(FrontEnd, [this](const TEntryCounts& c) {
        ConvertedCount += c.Converted;
        PartialCount += c.Partial;
        FailedCount += c.Failed;
        Reports.push_back(c.Report);
    });
    SetWorkerThreads(before);
    SharedMemoryPeak = budget.Peak();
    // Without a thread to be had (an address-space limit, say) the entries
    // are converted in turn.
    return aborted ? *aborted : ConvertInTurn();
}

void TEntryConversion::FailNoMemory(const std::string& line, const TPhrase& reason,
                                    const std::string& entry) {
    OutOfMemoryUntouched = !FilesTouched;
    Report.Cause = reason;
    Fail(line, TMessage::LogNoMemory,
         Message(TMessage::StatusNoMemory, {PhraseText(reason), entry}));
}

void TEntryConversion::Fail(const std::string& line, TMessage reason, const std::string& status) {
    FrontEnd.ReplaceEntryLine(line + "..." + Message(reason), TLogColour::Red);
    FrontEnd.SetStatus(status);
    Report.Outcome = TEntryOutcome::Failed;
    // The report names the reason by the same text in every language.
    Report.Reason = MessageIn(TLanguage::Japanese, reason);
    ++FailedCount;
}

bool TEntryConversion::CheckEntry(const std::string& e) {
    std::string error;
    switch (CheckSourceEntry(e, &error)) {
    case TEntryProblem::None:
        return true;
    case TEntryProblem::NoName:
        Fail(e, TMessage::LogNoName, Message(TMessage::StatusNoName, {e}));
        break;
    case TEntryProblem::Missing:
        Fail(e, TMessage::LogMissing, Message(TMessage::StatusMissing, {e}));
        break;
    case TEntryProblem::NotJwwExtension:
        Fail(e, TMessage::LogNotJwwName, Message(TMessage::StatusNotJwwName, {e}));
        break;
    case TEntryProblem::NotJwwFile:
        Fail(e, TMessage::LogNotJwwFile, Message(TMessage::StatusNotJwwFile, {e}));
        break;
    case TEntryProblem::Unreadable:
        // The system failed (no more files can be opened, an I/O error...):
        // nothing is known of the drawing.
        Report.Cause = TPhrase(TMessage::OpenFailed, {SystemText(error)});
        Fail(e, TMessage::LogUnreadable,
             Message(TMessage::StatusUnopenable, {PhraseText(SystemText(error)), e}));
        break;
    }
    return false;
}

bool TEntryConversion::FailUnlessPlanned(std::size_t i, const std::string& line) {
    const TPlannedEntry& p = Plan.Entries[i];
    const std::string& e = p.Source;
    const std::string& other = Plan.Entries[p.ConflictWith].Source;
    switch (p.Conflict) {
    case TPlanConflict::SameSource:
        Fail(line, TMessage::LogSameSource, Message(TMessage::StatusSameSource, {other, e}));
        return false;
    case TPlanConflict::SharedOutput:
        Fail(line, TMessage::LogSharedOutput, Message(TMessage::StatusSharedOutput, {other, e}));
        return false;
    case TPlanConflict::None:
        break;
    }
    // A source that turned into a drawing after the run began was planned
    // as writing nothing; its paths were never checked against the others.
    if (!p.Writes) {
        Fail(line, TMessage::LogChangedAfterStart, Message(TMessage::StatusChangedAfterStart, {e}));
        return false;
    }
    const TEntryLocks locks = Locks.Enter(p);
    switch (locks.State) {
    case TEntryLocks::TState::Free:
        return true;
    case TEntryLocks::TState::Busy:
        Fail(line, TMessage::LogFolderBusy, Message(TMessage::StatusFolderBusy, {e}));
        return false;
    case TEntryLocks::TState::Failed:
        // Without the lock another run could work in the folder at the same time.
        Report.Cause = TPhrase(TMessage::LockFailed, {locks.Folder, SystemText(locks.Reason)});
        Fail(line, TMessage::LogFolderNotLocked,
             Message(TMessage::StatusFolderNotLocked, {PhraseText(SystemText(locks.Reason)), e}));
        return false;
    }
    return true;
}

void TEntryConversion::Convert(std::size_t i) {
    const auto started = std::chrono::steady_clock::now();
    Report = TEntryReport();
    Report.Position = i;
    Report.Source = Entries[i];
    Report.DryRun = DryRun;
    TrimmedEntries.clear();
    OutOfMemoryUntouched = FilesTouched = false;
    ConvertListed(i);
    Locks.Leave(Plan.Entries[i]);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    Report.Milliseconds = double(took.count()) / 1000;
    const TTrimmedDrawing trimmed{Doc, TrimmedEntries};
    if (Report.Trimmed)
        FrontEnd.DrawingInHand(Report, trimmed);
    FrontEnd.EntryDone(Report, Report.Trimmed ? &trimmed : nullptr);
}

void TEntryConversion::ConvertListed(std::size_t i) {
    const std::string& e = Entries[i];
    const std::string position = std::to_string(i + 1) + "/" + std::to_string(Entries.size());
    FrontEnd.AddLogLine(e, TLogColour::Black);
    FrontEnd.SetStatus(Message(TMessage::StatusReading, {position, e}));
    if (!CheckEntry(e))
        return;

    const std::string& d = Plan.Entries[i].Destination;
    const std::string line = e + Arrow + d;
    Report.Destination = d;
    FrontEnd.ReplaceEntryLine(line, TLogColour::Black);
    if (!FailUnlessPlanned(i, line))
        return;

    try {
        ConvertChecked(i, line);
    } catch (const std::bad_alloc&) {
        // Whatever step ran out of memory, nothing of this drawing has been
        // saved (an unfinished save removes its temporary file); its memory
        // is given back before the run goes on, and there is no drawing to
        // show any more.
        ReleaseDrawingOf(Doc);
        Report.Trimmed = false;
        TrimmedEntries.clear();
        FailNoMemory(line, TMessage::OutOfMemory, e);
    }
}

// Side by side, every step of the entry takes its memory from Budget first,
// in this order: the load's bound (from the file's size), waited for while
// the entry holds nothing of the budget; then, with the drawing in memory,
// the part is made what the drawing and the steps to come (explosion,
// trimming, saving, picture) take at most, without waiting. When that does
// not fit beside the other entries' parts, the drawing and the part are
// given back, and the entry waits, holding nothing, for the larger of the
// load's bound and that, then loads again. An entry thus waits only while it
// holds nothing, so that entries never wait for each other in a circle, and
// one alone never waits. The part is given back when the conversion ends,
// after the drawing is released.
TStatus TEntryConversion::Load(const std::string& e, TBlockCosts& blockCosts) {
    if (!Budget)
        return LoadFromFile(Doc, e, &blockCosts);
    const int64_t bound = LoadMemoryBound(std::max<int64_t>(Report.BytesIn, 0));
    const TConversionSteps steps{Settings.ExplodeMemoryLimit, DryRun, &FrontEnd};
    for (int64_t wanted = bound;;) {
        Reserved.Take(*Budget, wanted);
        const TStatus load = LoadFromFile(Doc, e, &blockCosts);
        if (load.OutOfMemory || load.ReadFailed)
            return load;
        const int64_t needed = ConversionMemoryBound(Doc, blockCosts, steps);
        if (Reserved.Resize(needed))
            return load;
        ReleaseDrawingOf(Doc);
        Reserved.Give();
        wanted = std::max(bound, needed);
    }
}

void TEntryConversion::ConvertChecked(std::size_t i, const std::string& line) {
    const std::string& e = Entries[i];
    const std::string position = std::to_string(i + 1) + "/" + std::to_string(Entries.size());
    ReleaseDrawingOf(Doc);
    if (auto st = platform::StatusOf(e))
        Report.BytesIn = st->Size;
    TBlockCosts blockCosts;
    const TStatus load = Load(e, blockCosts);
    Report.Loaded = true;
    Report.Load = load;
    if (!load)
        Report.Cause = load.Why;
    if (load.OutOfMemory) {
        // Saving what fitted would pass a portion of the drawing off as all of it.
        ReleaseDrawingOf(Doc);
        FailNoMemory(line, load.Why, e);
        return;
    }
    if (load.ReadFailed) {
        // The system could not read the file: what came before the failure
        // is no drawing cut off, and saving it would put a portion of the
        // drawing in place of the whole.
        ReleaseDrawingOf(Doc);
        Fail(line, TMessage::LogUnreadable, Message(TMessage::StatusUnreadable, {load.Text(), e}));
        return;
    }
    const bool loadFailed = !load;
    if (loadFailed) {
        // Writing a drawing of which nothing was read would put an empty
        // drawing in place of the destination (the source itself in mode 0).
        if (NothingOfDrawingRead(load)) {
            if (VersionRefused(Doc))
                Fail(line, TMessage::LogOldVersion,
                     Message(TMessage::StatusOldVersion, {std::to_string(Doc.Header.Version), e}));
            else
                Fail(line, TMessage::LogNoDrawingData,
                     Message(TMessage::StatusNoDrawingData, {load.Text(), e}));
            return;
        }
        Report.Reason = MessageIn(TLanguage::Japanese, TMessage::LogPartialLoad);
        FrontEnd.ReplaceEntryLine(line + "..." + Message(TMessage::LogPartialLoad),
                                  TLogColour::Olive);
        FrontEnd.SetStatus(Message(TMessage::StatusPartialLoad, {e}));
    }
    if (!AllImagesKept(Doc.BoundImages)) {
        // The saved drawing would lack an image the source holds.
        Fail(line, TMessage::LogImagesNotKept, Message(TMessage::StatusImagesNotKept, {e}));
        return;
    }

    const TExplosion explosion =
        ExplodeBlocks(Doc, blockCosts, Settings.ExplodeMemoryLimit, &FrontEnd);
    TCutSummary cut = CutOutsidePaper(Doc, explosion, &FrontEnd);
    Report.Figures = cut.Figures;
    if (!explosion) {
        Report.Cause = explosion.Status.Why;
        // Saving now would write a drawing whose inserts lost their content.
        if (explosion.Status.OutOfMemory)
            FailNoMemory(line, explosion.Status.Why, e);
        else
            Fail(line, TMessage::LogExplodeLimit,
                 Message(TMessage::StatusExplodeLimit, {explosion.Status.Text(), e}));
        return;
    }
    Report.Trimmed = true;
    TrimmedEntries = std::move(cut.DeletedEntries);
    if (Plan.Entries[i].InPlace && !loadFailed && NothingChanged(Report.Figures)) {
        // Saving it again would only replace the backup, which after an
        // earlier run holds the original, by a copy of the drawing itself.
        Report.Unchanged = true;
        Report.BytesOut = Report.BytesIn;
    } else {
        FrontEnd.SetStatus(Message(TMessage::StatusSaving, {position, e}));
        if (DryRun ? !SaveNowhere(i, line) : !Save(i, line))
            return;
    }
    const std::string noted = line + EntryLineNote(Report);
    if (loadFailed) {
        FrontEnd.ReplaceEntryLine(noted + "..." + Message(TMessage::LogPartialLoad),
                                  TLogColour::Olive);
        Report.Outcome = TEntryOutcome::Partial;
        ++PartialCount;
    } else {
        FrontEnd.ReplaceEntryLine(noted, TLogColour::Black);
        Report.Outcome = TEntryOutcome::Converted;
        ++ConvertedCount;
    }
}

TKeeping TEntryConversion::Keeping(std::size_t i, const std::string& line) {
    if (Settings.CollisionMode == CollisionOverwrite)
        return TKeeping::None;
    // A file that was there when the plan was made is kept whatever a look
    // now answers: a look that fails (an I/O error, no memory) must not let
    // the new file replace it unkept. Had it really gone meanwhile, keeping
    // it fails and the entry with it.
    if (!Plan.Entries[i].Kept.empty())
        return TKeeping::Keeps;
    if (!FileExists(Report.Destination))
        return TKeeping::None;
    // Something came to the destination after the plan was made, so where
    // its backup would go was never checked against what the other entries
    // keep.
    Fail(line, TMessage::LogDestAppeared, Message(TMessage::StatusDestAppeared, {Report.Source}));
    return TKeeping::Unplanned;
}

void TEntryConversion::SaveFailed(const std::string& line, const TStatus& saved) {
    Report.Cause = saved.Why;
    Fail(line, TMessage::LogSaveFailed, Message(TMessage::StatusSaveFailed, {Report.Source}));
}

// Serialises the drawing in memory only, to learn what a real run would
// write and whether it could.
bool TEntryConversion::SaveNowhere(std::size_t i, const std::string& line) {
    std::vector<unsigned char> bytes;
    const TStatus saved = SaveToBytes(Doc, bytes, Doc.Header.Version);
    if (saved.OutOfMemory) {
        FailNoMemory(line, saved.Why, Report.Source);
        return false;
    }
    if (!saved) {
        SaveFailed(line, saved);
        return false;
    }
    const TKeeping keeping = Keeping(i, line);
    if (keeping == TKeeping::Unplanned)
        return false;
    if (keeping == TKeeping::Keeps)
        Report.PreviousFile = Plan.Entries[i].Kept.front();
    Report.BytesOut = int64_t(bytes.size());
    return true;
}

bool TEntryConversion::Save(std::size_t i, const std::string& line) {
    const std::string& e = Report.Source;
    const std::string& d = Report.Destination;
    // The new drawing is written completely (and flushed to disk) beside d
    // before the previous file is touched; then the previous file is kept
    // while it still stands under its own name, and only then is the new one
    // renamed over it in one step. A failure at any step leaves d as it was.
    platform::TAtomicFile out;
    const TStatus saved = SaveToTemporary(Doc, out, d, Doc.Header.Version);
    if (saved.OutOfMemory) {
        FailNoMemory(line, saved.Why, e);
        return false;
    }
    if (!saved) {
        SaveFailed(line, saved);
        return false;
    }
    FilesTouched = true; // from here the previous file may be kept
    const TPlannedEntry& planned = Plan.Entries[i];
    const TKeeping keeping = Keeping(i, line);
    if (keeping == TKeeping::Unplanned) {
        out.Discard();
        return false;
    }
    if (keeping == TKeeping::Keeps) {
        if (!ApplyCollisionPolicy(Settings.CollisionMode, d, planned.MoveCopy)) {
            out.Discard();
            Fail(line, TMessage::LogBackupFailed, Message(TMessage::StatusBackupFailed, {e}));
            return false;
        }
        // The first kept file is the one that now holds the previous file.
        Report.PreviousFile = planned.Kept.front();
    }
    if (!out.Commit(false)) {
        SaveFailed(line + EntryLineNote(Report), SaveStepFailure(out));
        return false;
    }
    if (auto st = platform::StatusOf(d))
        Report.BytesOut = st->Size;
    return true;
}

} // namespace vellimor
