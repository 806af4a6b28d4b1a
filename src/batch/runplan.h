// The plan of a batch run, made before its first write: for every entry the
// file it reads, the destination it writes and the files its same-name policy
// keeps, and every way in which one entry would destroy what another one
// reads or what the run itself has made.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/filestatus.h"

namespace vellimor {

struct TBatchSettings;

// Which file a path names, whether or not anything is there yet: the file's
// own identity when something is there (so two names of one file are one
// key), else its folder's identity and its name with ASCII letters folded to
// one case (so names that a file system might take for one are never taken
// for two).
struct TPathKey {
    bool Exists = false;
    platform::TFileId Id; // of the file when Exists, else of its folder
    std::string Name;     // empty when Exists; the whole path when the folder is missing
    bool operator==(const TPathKey&) const = default;
};

// The key of path.
TPathKey KeyOf(const std::string& path);

// Why an entry whose source passed its checks is still not converted.
enum class TPlanConflict {
    None,         // the entry goes ahead
    SameSource,   // its source is the file of an earlier entry, under another name
    SharedOutput, // it would write or keep a file that an earlier entry writes or
                  // keeps (a copy in the move-to folder is named apart instead)
};

// One entry of the plan.
struct TPlannedEntry {
    std::string Source;
    std::string Destination;
    // Where policy move copies the previous file: the move-to folder and the
    // destination's name, or, when an earlier entry already keeps a copy of
    // that name, the name with "~k" before its extension (k = 1, 2, ... the
    // first one no earlier entry keeps). Empty under the other policies.
    std::string MoveCopy;
    // The files the same-name policy writes when a file is at Destination
    // when the plan is made (empty otherwise).
    std::vector<std::string> Kept;
    // The source passed its checks when the plan was made, so the entry writes.
    bool Writes = false;
    // Destination is the source's own file.
    bool InPlace = false;
    TPlanConflict Conflict = TPlanConflict::None;
    std::size_t ConflictWith = 0; // the earlier entry of Conflict
    // The folders (indices into TRunPlan::Folders) the entry writes into.
    std::vector<std::size_t> Folders;

    // The key of Source when a file is there.
    std::optional<TPathKey> SourceKey;
    // The keys of Destination and of every Kept file.
    std::vector<TPathKey> OutputKeys;
};

// Two entries of which the first would write over the second's source.
struct TSourceOverwrite {
    std::size_t Writer = 0;
    std::size_t Victim = 0;
    bool ByKeptFile = false; // through a kept file, not the destination
};

class TRunPlan {
  public:
    // An empty plan.
    TRunPlan() = default;
    // Plans every entry under settings, whose folders are normalised; looks
    // at the disk but writes nothing.
    TRunPlan(const TBatchSettings& settings, const std::vector<std::string>& entries);

    // One planned entry per list entry, in the list's order.
    std::vector<TPlannedEntry> Entries;
    // Every folder that some entry writes into, once each: destination
    // folders and the move-to folder.
    std::vector<std::string> Folders;

    // The first entry that would write (its destination or a kept file) over
    // the source of another entry, found among the entries without conflict.
    std::optional<TSourceOverwrite> SourceOverwrite() const;
    // True when an entry that writes has its own source as destination.
    bool AnyInPlace() const;
    // True when entries a and b share a file (source, destination or kept
    // file): such entries must run in the list's order, one after the other.
    bool Touch(std::size_t a, std::size_t b) const;
    // The earlier entries that entry i touches, in increasing order: entry i
    // may start once all of them are done.
    const std::vector<std::size_t>& EarlierTouching(std::size_t i) const { return Earlier[i]; }

  private:
    // The constructor's four steps, in the order it takes them.
    // What each entry finds on disk: destination, source check, file keys.
    void LookUpEntries(const TBatchSettings& settings, const std::vector<std::string>& entries);
    // Every folder written into, once, and the folders of each entry.
    void IndexFolders(const TBatchSettings& settings);
    // The conflicts: of two entries the first goes ahead.
    void FindConflicts();
    // Earlier: the earlier entries each entry shares a file with.
    void FindTouchingEntries();

    std::vector<std::vector<std::size_t>> Earlier;
};

} // namespace vellimor
