// Atomic replacement: TAtomicFile, a file written beside its target and moved
// over it in one step, and the clearing of such files that ended runs left.
#pragma once

#include <cstddef>
#include <string>

#include "platform/file.h"

namespace vellimor::platform {

// A file written beside its target and moved over it in one step only when
// complete, so the target is never half-written: Create, write through
// Write or File(), then Commit. Until Commit succeeds any earlier target is
// untouched; a file not committed is removed, by a forced exit too.
class TAtomicFile {
  public:
    // The step that failed last.
    enum class TStep { None, Create, SetMode, Write, Sync, Close, Rename };

    TAtomicFile() = default;
    // Removes the temporary file when it was not committed.
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    // Creates the hidden temporary file beside target (TFile::CreateTempBeside)
    // and gives it the permission bits of the file at target when keepMode
    // and a file is there, else NewFileMode(); with keepMode a process that
    // MayGiveAwayFiles also gives it that file's owner and group, and any
    // other gives it that file's group when its user is a member of it (the
    // file then belongs to this user). On failure (step Create or SetMode)
    // nothing is left behind.
    bool Create(const std::string& target, bool keepMode);
    // True when something was at target when Create ran.
    bool Replaces() const { return Replacing; }
    // The temporary file, open for writing.
    TFile& File() { return Temp; }
    // Writes all n bytes into the temporary file (step Write).
    bool Write(const void* src, std::size_t n);
    // Syncs the temporary file to disk when syncFirst and closes it; the file
    // stays under its temporary name until Commit or Discard (a file with no
    // name stays open until then). On failure (step Sync or Close) the
    // temporary file is removed.
    bool Complete(bool syncFirst);
    // Completes the file (as Complete) unless that was done, then renames it
    // over target. On failure (step Sync, Close or Rename) the temporary file
    // is removed and target is as it was.
    bool Commit(bool syncFirst);
    // Closes and removes the temporary file (nothing once committed).
    void Discard();
    TStep FailedStep() const { return Failed; }
    // The system's text for the failure of FailedStep (as LastErrorText
    // said right after it).
    const std::string& FailedText() const { return FailedReason; }
    // The temporary file's path (empty before Create, and while the file
    // has no name: a new file that replaces nothing is made without one
    // where the system can, and named only by Commit).
    const std::string& TempPath() const { return TempName; }

  private:
    bool Fail(TStep step);

    TFile Temp;
    std::string TempName; // empty while the temporary file has no name
    bool Unnamed = false; // the temporary file is open and has no name
    std::string Target;
    bool Replacing = false;
    int ForcedExitTicket = -1; // the temporary file, for the forced exit
    bool Completed = false;
    TStep Failed = TStep::None;
    std::string FailedReason;
};

// Removes the temporary files of saves (TFile::CreateTempBeside) in folder
// that belong to this user and to a process that no longer exists; nothing
// else is touched. Answers how many were removed. Only for a folder whose
// lock (TFolderLock) the caller holds: a process of another PID namespace or
// machine looks ended, and elsewhere its save in hand might be removed.
int RemoveStaleTempFiles(const std::string& folder);

} // namespace vellimor::platform
