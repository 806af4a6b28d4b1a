#include "batch/runplan.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "batch/backup.h"
#include "batch/batchsettings.h"
#include "batch/destname.h"
#include "batch/entrycheck.h"
#include "batch/pathname.h"
#include "parallel/parallelfor.h"

namespace vellimor {

namespace {

// Orders keys so that lists of thousands of entries are matched in
// logarithmic steps, not by comparing every pair.
struct TKeyOrder {
    bool operator()(const TPathKey& a, const TPathKey& b) const {
        return std::tie(a.Exists, a.Id.Device, a.Id.Inode, a.Name) <
               std::tie(b.Exists, b.Id.Device, b.Id.Inode, b.Name);
    }
};
using TKeyOwners = std::map<TPathKey, std::size_t, TKeyOrder>;

// Two sources of one name both keep their previous file in the move-to
// folder: the later copy gets "~k" before its extension, the first k whose
// name no earlier entry writes or keeps.
void NameCopyApart(TPlannedEntry& e, const TKeyOwners& outputs) {
    const std::string copy = e.MoveCopy;
    for (std::size_t k = 1; outputs.count(e.OutputKeys.back()); ++k) {
        e.MoveCopy = NumberedName(copy, k);
        e.OutputKeys.back() = KeyOf(e.MoveCopy);
    }
    e.Kept.back() = e.MoveCopy;
}

// Every key of an entry: its source's and its outputs'.
std::vector<TPathKey> AllKeys(const TPlannedEntry& e) {
    std::vector<TPathKey> keys = e.OutputKeys;
    if (e.SourceKey)
        keys.push_back(*e.SourceKey);
    return keys;
}

// What the folders of a run's destinations are, looked up once before the
// entries are keyed side by side.
using TFolderStatuses = std::map<std::string, std::optional<platform::TFileStatus>>;

// KeyOf, with the folder's status taken from folders where it is there.
TPathKey KeyIn(const std::string& path, const TFolderStatuses& folders) {
    TPathKey key;
    if (std::optional<platform::TFileStatus> s = platform::StatusOf(path)) {
        key.Exists = true;
        key.Id = s->Id;
        return key;
    }
    const std::string folderPath = FolderPart(path);
    auto known = folders.find(folderPath);
    const std::optional<platform::TFileStatus> folder =
        known != folders.end() ? known->second : platform::StatusOf(folderPath);
    if (folder && folder->Kind == platform::TPathKind::Folder) {
        key.Id = folder->Id;
        key.Name = UpperAscii(NamePart(path));
    } else {
        key.Name = UpperAscii(path);
    }
    return key;
}

} // namespace

TPathKey KeyOf(const std::string& path) {
    return KeyIn(path, {});
}

TRunPlan::TRunPlan(const TBatchSettings& settings, const std::vector<std::string>& entries) {
    LookUpEntries(settings, entries);
    IndexFolders(settings);
    FindConflicts();
    FindTouchingEntries();
}

void TRunPlan::LookUpEntries(const TBatchSettings& settings,
                             const std::vector<std::string>& entries) {
    std::vector<std::string> destinations =
        DestinationPaths(settings.DestMode, settings.DestFolder, entries);
    Entries.resize(entries.size());
    TFolderStatuses folders;
    for (const std::string& d : destinations)
        folders.try_emplace(FolderPart(d));
    if (settings.CollisionMode == CollisionMove)
        folders.try_emplace(settings.MoveFolder);
    for (auto& [folder, status] : folders)
        status = platform::StatusOf(folder);
    // What each entry finds on disk (its source's check, the files it would
    // write or keep) does not depend on the other entries, and is looked up
    // side by side: a list of thousands of drawings takes as many system
    // calls again.
    ParallelFor(entries.size(), 8, [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            TPlannedEntry& e = Entries[i];
            e.Source = entries[i];
            e.Destination = std::move(destinations[i]);
            if (std::optional<platform::TFileStatus> source = platform::StatusOf(e.Source);
                source && source->Kind == platform::TPathKind::File)
                e.SourceKey = TPathKey{true, source->Id, {}};
            e.Writes = CheckSourceEntry(e.Source) == TEntryProblem::None;
            if (!e.Writes)
                continue;
            const TPathKey dest = KeyIn(e.Destination, folders);
            e.InPlace = dest == *e.SourceKey;
            if (settings.CollisionMode == CollisionMove)
                e.MoveCopy = MoveCopyPath(settings.MoveFolder, e.Destination);
            if (dest.Exists)
                e.Kept = KeptPaths(settings.CollisionMode, e.Destination, e.MoveCopy);
            e.OutputKeys.push_back(dest);
            for (const std::string& kept : e.Kept)
                e.OutputKeys.push_back(KeyIn(kept, folders));
        }
    });
}

void TRunPlan::IndexFolders(const TBatchSettings& settings) {
    // The folders written into, each once: entries mostly share a few.
    std::vector<TPathKey> folderKeys;
    std::map<std::string, std::size_t> byName;
    auto folderIndex = [&](const std::string& folder) {
        if (auto named = byName.find(folder); named != byName.end())
            return named->second;
        TPathKey key = KeyOf(folder);
        auto it = std::find(folderKeys.begin(), folderKeys.end(), key);
        std::size_t index = std::size_t(it - folderKeys.begin());
        if (it == folderKeys.end()) {
            folderKeys.push_back(key);
            Folders.push_back(folder);
        }
        byName.emplace(folder, index);
        return index;
    };
    for (TPlannedEntry& e : Entries) {
        if (!e.Writes)
            continue;
        e.Folders.push_back(folderIndex(FolderPart(e.Destination)));
        if (settings.CollisionMode == CollisionMove)
            e.Folders.push_back(folderIndex(settings.MoveFolder));
    }
}

void TRunPlan::FindConflicts() {
    // The first of two entries goes ahead; the later one is left alone.
    TKeyOwners sources, outputs;
    for (std::size_t j = 0; j < Entries.size(); ++j) {
        TPlannedEntry& e = Entries[j];
        if (!e.Writes)
            continue;
        if (auto it = sources.find(*e.SourceKey); it != sources.end()) {
            e.Conflict = TPlanConflict::SameSource;
            e.ConflictWith = it->second;
            continue;
        }
        if (!e.MoveCopy.empty() && !e.Kept.empty())
            NameCopyApart(e, outputs);
        for (const TPathKey& k : e.OutputKeys) {
            if (auto it = outputs.find(k); it != outputs.end()) {
                e.Conflict = TPlanConflict::SharedOutput;
                e.ConflictWith = it->second;
                break;
            }
        }
        if (e.Conflict != TPlanConflict::None)
            continue;
        sources.emplace(*e.SourceKey, j);
        for (const TPathKey& k : e.OutputKeys)
            outputs.emplace(k, j);
    }
}

void TRunPlan::FindTouchingEntries() {
    // Which entries share a file, through the entries of each key.
    std::map<TPathKey, std::vector<std::size_t>, TKeyOrder> users;
    Earlier.resize(Entries.size());
    for (std::size_t j = 0; j < Entries.size(); ++j) {
        for (const TPathKey& k : AllKeys(Entries[j])) {
            std::vector<std::size_t>& before = users[k];
            if (!before.empty() && before.back() == j)
                continue;
            Earlier[j].insert(Earlier[j].end(), before.begin(), before.end());
            before.push_back(j);
        }
        std::sort(Earlier[j].begin(), Earlier[j].end());
        Earlier[j].erase(std::unique(Earlier[j].begin(), Earlier[j].end()), Earlier[j].end());
    }
}

std::optional<TSourceOverwrite> TRunPlan::SourceOverwrite() const {
    // Any file of the list counts, even one that fails its checks.
    TKeyOwners sources;
    for (std::size_t v = 0; v < Entries.size(); ++v) {
        if (Entries[v].SourceKey)
            sources.emplace(*Entries[v].SourceKey, v);
    }
    for (std::size_t w = 0; w < Entries.size(); ++w) {
        const TPlannedEntry& writer = Entries[w];
        if (!writer.Writes || writer.Conflict != TPlanConflict::None)
            continue;
        for (std::size_t k = 0; k < writer.OutputKeys.size(); ++k) {
            const TPathKey& key = writer.OutputKeys[k];
            // Writing over its own source is the in-place case, not this one.
            if (key == *writer.SourceKey)
                continue;
            if (auto it = sources.find(key); it != sources.end())
                return TSourceOverwrite{w, it->second, k > 0};
        }
    }
    return std::nullopt;
}

bool TRunPlan::AnyInPlace() const {
    return std::any_of(Entries.begin(), Entries.end(),
                       [](const TPlannedEntry& e) { return e.Writes && e.InPlace; });
}

bool TRunPlan::Touch(std::size_t a, std::size_t b) const {
    if (a == b)
        return false;
    const std::vector<std::size_t>& earlier = Earlier[std::max(a, b)];
    return std::binary_search(earlier.begin(), earlier.end(), std::min(a, b));
}

} // namespace vellimor
