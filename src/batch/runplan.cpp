#include "batch/runplan.h"

#include <algorithm>

#include "batch/backup.h"
#include "batch/batchrun.h"
#include "batch/destname.h"
#include "batch/entrycheck.h"
#include "batch/pathname.h"

namespace vellimor {

namespace {

bool Shares(const std::vector<TPathKey>& a, const std::vector<TPathKey>& b) {
    for (const TPathKey& k : a) {
        if (std::find(b.begin(), b.end(), k) != b.end())
            return true;
    }
    return false;
}

bool Holds(const std::vector<TPathKey>& keys, const std::optional<TPathKey>& key) {
    return key && std::find(keys.begin(), keys.end(), *key) != keys.end();
}

// Every key of an entry: its source's and its outputs'.
std::vector<TPathKey> AllKeys(const TPlannedEntry& e) {
    std::vector<TPathKey> keys = e.OutputKeys;
    if (e.SourceKey)
        keys.push_back(*e.SourceKey);
    return keys;
}

} // namespace

TPathKey KeyOf(const std::string& path) {
    TPathKey key;
    if (std::optional<platform::TFileStatus> s = platform::StatusOf(path)) {
        key.Exists = true;
        key.Id = s->Id;
        return key;
    }
    std::optional<platform::TFileStatus> folder = platform::StatusOf(FolderPart(path));
    if (folder && folder->Kind == platform::TPathKind::Folder) {
        key.Id = folder->Id;
        key.Name = UpperAscii(NamePart(path));
    } else {
        key.Name = UpperAscii(path);
    }
    return key;
}

TRunPlan::TRunPlan(const TBatchSettings& settings, const std::vector<std::string>& entries) {
    std::vector<TPathKey> folderKeys;
    auto folderIndex = [&](const std::string& folder) {
        TPathKey key = KeyOf(folder);
        auto it = std::find(folderKeys.begin(), folderKeys.end(), key);
        if (it != folderKeys.end())
            return std::size_t(it - folderKeys.begin());
        folderKeys.push_back(key);
        Folders.push_back(folder);
        return Folders.size() - 1;
    };

    Entries.resize(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        TPlannedEntry& e = Entries[i];
        e.Source = entries[i];
        e.Destination = DestinationPath(settings.DestMode, settings.DestFolder, entries, i);
        if (FileExists(e.Source))
            e.SourceKey = KeyOf(e.Source);
        e.Writes = CheckSourceEntry(e.Source) == TEntryProblem::None;
        if (!e.Writes)
            continue;
        const TPathKey dest = KeyOf(e.Destination);
        e.InPlace = dest == *e.SourceKey;
        if (platform::StatusOf(e.Destination))
            e.Kept = KeptPaths(settings.CollisionMode, e.Destination, settings.MoveFolder);
        e.OutputKeys.push_back(dest);
        for (const std::string& kept : e.Kept)
            e.OutputKeys.push_back(KeyOf(kept));
        e.Folders.push_back(folderIndex(FolderPart(e.Destination)));
        if (settings.CollisionMode == CollisionMove)
            e.Folders.push_back(folderIndex(settings.MoveFolder));
    }

    // The first of two entries goes ahead; the later one is left alone.
    for (std::size_t j = 0; j < Entries.size(); ++j) {
        TPlannedEntry& later = Entries[j];
        if (!later.Writes)
            continue;
        for (std::size_t i = 0; i < j && later.Conflict == TPlanConflict::None; ++i) {
            const TPlannedEntry& earlier = Entries[i];
            if (!earlier.Writes || earlier.Conflict != TPlanConflict::None)
                continue;
            if (earlier.SourceKey == later.SourceKey)
                later.Conflict = TPlanConflict::SameSource;
            else if (Shares(earlier.OutputKeys, later.OutputKeys))
                later.Conflict = TPlanConflict::SharedOutput;
            if (later.Conflict != TPlanConflict::None)
                later.ConflictWith = i;
        }
    }
}

std::optional<TSourceOverwrite> TRunPlan::SourceOverwrite() const {
    for (std::size_t w = 0; w < Entries.size(); ++w) {
        const TPlannedEntry& writer = Entries[w];
        if (!writer.Writes || writer.Conflict != TPlanConflict::None)
            continue;
        for (std::size_t v = 0; v < Entries.size(); ++v) {
            const TPlannedEntry& victim = Entries[v];
            // Any file of the list counts, even one that fails its checks.
            if (v == w || !victim.SourceKey || victim.SourceKey == writer.SourceKey)
                continue;
            if (Holds(writer.OutputKeys, victim.SourceKey))
                return TSourceOverwrite{w, v, !(writer.OutputKeys[0] == *victim.SourceKey)};
        }
    }
    return std::nullopt;
}

bool TRunPlan::AnyInPlace() const {
    return std::any_of(Entries.begin(), Entries.end(),
                       [](const TPlannedEntry& e) { return e.Writes && e.InPlace; });
}

bool TRunPlan::Touch(std::size_t a, std::size_t b) const {
    return Shares(AllKeys(Entries[a]), AllKeys(Entries[b]));
}

} // namespace vellimor
