// TAtomicFile, the same on every system: built on the layer's own files.

#include "platform/atomicfile.h"

#include <utility>

#include "platform/filestatus.h"
#include "platform/folder.h"
#include "platform/lasterror.h"
#include "platform/signals.h"
#include "platform/testhold.h"

namespace vellimor::platform {

TAtomicFile::~TAtomicFile() {
    Discard();
}

bool TAtomicFile::Fail(TStep step) {
    // Taken before the cleanup, whose own outcome does not matter.
    Failed = step;
    FailedReason = LastErrorText();
    Discard();
    return false;
}

bool TAtomicFile::Create(const std::string& target, bool keepMode) {
    Discard();
    Failed = TStep::None;
    FailedReason.clear();
    Replacing = false;
    Completed = false;
    Target = target;
    std::optional<TFileStatus> replaced = StatusOf(target);
    Replacing = replaced.has_value();
    // A file that replaces nothing is made without a name where the system
    // can and named at Commit: the folder changes once instead of twice
    // (which counts when many drawings are written into one folder side by
    // side), and a killed process leaves nothing behind.
    Unnamed = !Replacing && Temp.CreateUnnamedBeside(target);
    if (!Unnamed) {
        if (!Temp.CreateTempBeside(target, TempName)) {
            TempName.clear();
            return Fail(TStep::Create);
        }
        ForcedExitTicket = RemoveOnForcedExit(TempName);
    }
    // The owner goes first: giving a file away clears its set-user-id bits.
    // Only a file of another owner or group is given away, so that file
    // systems whose files all have one owner (FAT, SMB mounts) are never
    // asked. A process that may not give files away still keeps the group
    // where its user is a member of it: another member converting a drawing
    // in a shared folder would otherwise take it out of the group, and its
    // previous owner could no longer write it.
    if (keepMode && replaced) {
        const std::optional<TFileStatus> created = StatusOf(TempName);
        if (MayGiveAwayFiles()) {
            if (!created)
                return Fail(TStep::SetMode);
            if ((created->Owner != replaced->Owner || created->Group != replaced->Group) &&
                !Temp.SetOwner(replaced->Owner, replaced->Group))
                return Fail(TStep::SetMode);
        } else if (created && created->Group != replaced->Group) {
            Temp.SetGroup(replaced->Group); // refused for a group the user is not in
        }
    }
    TMode mode = keepMode && replaced ? replaced->Mode : NewFileMode();
    if (!Temp.SetMode(mode))
        return Fail(TStep::SetMode);
    return true;
}

bool TAtomicFile::Write(const void* src, std::size_t n) {
    if (!Temp.WriteAll(src, n))
        return Fail(TStep::Write);
    return true;
}

bool TAtomicFile::Complete(bool syncFirst) {
    if (syncFirst && !Temp.Sync())
        return Fail(TStep::Sync);
    // A file with no name would be gone with its handle.
    if (!Unnamed && !Temp.Close())
        return Fail(TStep::Close);
    Completed = true;
    return true;
}

bool TAtomicFile::Commit(bool syncFirst) {
    if (!Completed && !Complete(syncFirst))
        return false;
    HoldForTest();
    if (Unnamed) {
        if (!Temp.LinkAs(Target))
            return Fail(TStep::Rename);
        Unnamed = false;
        // The file is in place; what is left to flush, the system does.
        Temp.Close();
        return true;
    }
    if (!RenameFile(TempName, Target))
        return Fail(TStep::Rename);
    ForgetOnForcedExit(std::exchange(ForcedExitTicket, -1));
    TempName.clear();
    return true;
}

void TAtomicFile::Discard() {
    if (Unnamed) {
        Unnamed = false;
        Temp.Close(); // and the file is gone
        return;
    }
    if (TempName.empty())
        return;
    Temp.Close();
    RemoveFile(TempName);
    ForgetOnForcedExit(std::exchange(ForcedExitTicket, -1));
    TempName.clear();
}

} // namespace vellimor::platform
