// The platform layer: every file, folder, terminal, signal and clock
// operation the program needs from the system, declared once for all
// systems. Paths are UTF-8 text. One implementation file per system
// (platform_posix.cpp, platform_windows.cpp) is chosen at build time; no
// other file of the core includes a system header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Results are compared bit for bit with those of the original program, whose
// intermediate arithmetic runs in the x87 80-bit extended format.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the x87 80-bit extended format");

namespace vellimor::platform {

// ---- Paths ----------------------------------------------------------------

// The separator the system's paths are written with.
#ifdef _WIN32
constexpr char PathSeparator = '\\';
#else
constexpr char PathSeparator = '/';
#endif

// True for a character that separates folders ("/", on Windows "\" too). A
// separator byte never occurs inside a multi-byte UTF-8 character.
constexpr bool IsPathSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

// True where the file system takes two names that differ only in the case
// of their letters for the same file (Windows); on Linux they name two files.
#ifdef _WIN32
constexpr bool FileNamesIgnoreCase = true;
#else
constexpr bool FileNamesIgnoreCase = false;
#endif

// Where the name part of path begins: just after its last separator, or 0.
inline std::size_t NameStart(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsPathSeparator(path[i - 1]))
            return i;
    }
    return 0;
}

// The folder part of path with its trailing separator ("" when there is none).
inline std::string FolderPart(std::string_view path) {
    return std::string(path.substr(0, NameStart(path)));
}

// The name part of path: everything after the last separator.
inline std::string NamePart(std::string_view path) {
    return std::string(path.substr(NameStart(path)));
}

// ASCII letters to upper case; other bytes unchanged.
std::string UpperAscii(std::string_view text);
// Orders two texts with ASCII letters folded to one case (other bytes as
// unsigned values). Answers <0, 0 or >0.
int CompareTextAscii(std::string_view a, std::string_view b);
// Equal when ASCII letters are folded to one case.
inline bool SameTextAscii(std::string_view a, std::string_view b) {
    return CompareTextAscii(a, b) == 0;
}

// Orders two UTF-8 names without regard to letter case: on Windows with the
// system's own case mapping of file names (full-width and other non-ASCII
// letters too), elsewhere with ASCII letters folded. Answers <0, 0 or >0.
int CompareNames(std::string_view a, std::string_view b);
// True when a and b are the same name without regard to letter case.
inline bool SameName(std::string_view a, std::string_view b) {
    return CompareNames(a, b) == 0;
}

// ---- Program --------------------------------------------------------------

// The kind of system the program is built for, where a text the user reads
// must name what only that system has (its stop keys, its display language).
enum class TSystem { Posix, Windows };
#ifdef _WIN32
constexpr TSystem ThisSystem = TSystem::Windows;
#else
constexpr TSystem ThisSystem = TSystem::Posix;
#endif

// The language the user chose for the system's own texts, where the system
// keeps one apart from the locale variables of the environment.
enum class TInterfaceLanguage {
    Unknown,  // the system keeps none (POSIX: the locale variables are all)
    Japanese, // its primary language is Japanese
    Other,
};
// On Windows the user's display language (GetUserDefaultUILanguage);
// Unknown elsewhere.
TInterfaceLanguage InterfaceLanguage();

// The program's arguments after its own name, as UTF-8 text. argc and argv
// are main's; on Windows they are only counted, the text comes from the
// system's wide command line (argv holds ANSI code page text there).
std::vector<std::string> ProgramArguments(int argc, char** argv);

// ---- Text encodings -------------------------------------------------------

// The code sets texts are converted between.
enum class TCodeSet {
    Sjis, // Shift-JIS as code page 932 (Microsoft's table, NEC and IBM rows)
    Utf8,
};

// Converts the longest start of text that converts, from one code set to
// the other, appending the result to out; answers how many bytes of text
// that start holds (all of text, or up to the first invalid or incomplete
// sequence or the first character the other code set lacks), or nothing
// when the system has no converter between the two.
std::optional<std::size_t> ConvertPrefix(std::string_view text, TCodeSet from, TCodeSet to,
                                         std::string& out);

// The path of the running program's own executable file, as UTF-8; empty
// when the system does not say.
std::string ProgramFile();

// ---- Errors ---------------------------------------------------------------

// The system's text for the last failure of an operation of this layer on
// the calling thread ("No such file or directory").
std::string LastErrorText();

// ---- Kinds, identity and permissions --------------------------------------

// What a path names, after symbolic links.
enum class TPathKind {
    None,   // nothing, or nothing that can be reached
    File,   // a regular file
    Folder, // a folder
    Other,  // a device, pipe, socket...
};

// Permission bits (07777 on POSIX).
using TMode = uint32_t;

// Which file a path leads to: two paths name the same file exactly when
// their identities are equal (device and inode; volume serial and file index
// on Windows).
struct TFileId {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    bool operator==(const TFileId&) const = default;
};

// What the system knows of a path, after symbolic links.
struct TFileStatus {
    TPathKind Kind = TPathKind::None;
    TFileId Id;
    TMode Mode = 0;     // permission bits
    uint32_t Owner = 0; // user id (0 where the system has none)
    uint32_t Group = 0; // group id (0 where the system has none)
    int64_t Size = 0;   // bytes of a regular file
};

// The status of path (following links), or nothing when nothing is there or
// it cannot be reached.
std::optional<TFileStatus> StatusOf(const std::string& path);
// What path names (following links); None for an empty path.
TPathKind KindOf(const std::string& path);
// True when path names an existing regular file (after symbolic links).
inline bool FileExists(const std::string& path) {
    return KindOf(path) == TPathKind::File;
}
// True when path names an existing folder (after symbolic links).
inline bool FolderExists(const std::string& path) {
    return KindOf(path) == TPathKind::Folder;
}
// Sets the permission bits of the file at path.
bool SetMode(const std::string& path, TMode mode);
// True when this process may give its files to another owner and group
// (root on POSIX; never on Windows, where a new file's owner is its creator).
bool MayGiveAwayFiles();
// The permission bits a file created with 0666 gets in this process. Computed
// once before main from the process's file-creation mask and never changed
// afterwards, so it is safe from any thread; no call changes the mask.
TMode NewFileMode();

// ---- Open files -----------------------------------------------------------

// The system's handle of an open file (a descriptor on POSIX).
#ifdef _WIN32
using TNativeHandle = void*;
#else
using TNativeHandle = int;
#endif

// An open file that closes itself. Every operation answers false (or -1) on
// failure, with LastErrorText saying why; reads and writes interrupted by a
// signal are resumed.
class TFile {
  public:
    // A handle that holds no file.
    TFile() = default;
    // Closes the file if one is held and owned; an error is lost (use Close).
    ~TFile();
    TFile(TFile&& other) noexcept;
    TFile& operator=(TFile&& other) noexcept;
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // Wraps a handle opened elsewhere; its opener keeps owning and closing it.
    static TFile Borrow(TNativeHandle handle);

    // Opens an existing file by name for reading (closing any file held).
    bool OpenRead(const std::string& path);
    // Creates a new file by name for writing, with mode narrowed by the
    // process's file-creation mask. Fails when anything (even a dangling
    // symbolic link) is already at path: no link is ever followed.
    bool CreateNew(const std::string& path, TMode mode);
    // Creates a new file with a unique hidden name ".NAME.vellimor-PID-XXXXXX"
    // in the folder of target (NAME being target's name, PID this process's
    // id), for writing and reading, mode 0600; answers its path in tempPath. The name
    // stays on target's file system, so renaming it over target is one step.
    bool CreateTempBeside(const std::string& target, std::string& tempPath);
    // Creates a file with no name in the folder of target, for writing and
    // reading, mode 0600: nothing shows in the folder, and the file is gone
    // with its handle (even when the process is killed) unless LinkAs names
    // it first. False where the system or the file system has no such files.
    bool CreateUnnamedBeside(const std::string& target);
    // Gives a file made by CreateUnnamedBeside the name path, in that folder,
    // replacing in one step whatever is at path (as RenameFile does).
    bool LinkAs(const std::string& path);

    // True while a file is held.
    bool IsOpen() const { return Handle != InvalidHandle; }
    // Reads up to n bytes: answers how many (0 at the end), or -1.
    int64_t Read(void* dst, std::size_t n);
    // Moves the position of the next read or write back to the first byte;
    // false where the file has no positions (a pipe).
    bool Rewind();
    // Writes all n bytes, or answers false.
    bool WriteAll(const void* src, std::size_t n);
    // The size of a regular file; -1 for anything else (a pipe) or on failure.
    int64_t Size() const;
    // Sets the permission bits of the file.
    bool SetMode(TMode mode);
    // Gives the file to owner and group (see MayGiveAwayFiles).
    bool SetOwner(uint32_t owner, uint32_t group);
    // Returns once everything written has reached the disk.
    bool Sync();
    // Asks the file system to set room aside for bytes bytes from offset
    // from, without changing the file's size, so that writing there later
    // takes less of the system's work; false where it cannot.
    bool Reserve(int64_t from, int64_t bytes);
    // Makes the file size bytes long, giving back any room set aside beyond.
    bool SetSize(int64_t size);
    // Closes the file (a borrowed one is only let go); answers whether the
    // system reported success. The handle holds no file afterwards either way.
    bool Close();

  private:
    // Closes a handle this class owns; answers whether the system reported
    // success.
    static bool CloseNative(TNativeHandle handle);

    friend class TFolderLock;
#ifdef _WIN32
    static inline const TNativeHandle InvalidHandle = reinterpret_cast<void*>(intptr_t(-1));
#else
    static constexpr TNativeHandle InvalidHandle = -1;
#endif
    TNativeHandle Handle = InvalidHandle;
    bool Owned = false;
};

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
    // MayGiveAwayFiles also gives it that file's owner and group. On failure
    // (step Create or SetMode) nothing is left behind.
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

// ---- Folders --------------------------------------------------------------

// Renames from to to. A file already at to is replaced in one step: no
// moment exists in which neither the old nor the new file is there.
bool RenameFile(const std::string& from, const std::string& to);
// Gives the file at existing a second name, newPath, on the same file
// system (a hard link); fails when anything is at newPath or the file system
// has no such names.
bool LinkFile(const std::string& existing, const std::string& newPath);
// True when this process can create files in folder (tried by creating and
// removing a hidden temporary file there).
bool FolderIsWritable(const std::string& folder);
// Removes the file at path; true when nothing is there afterwards (also
// when nothing was there).
bool RemoveFile(const std::string& path);
// Makes a folder, permissions 0777 narrowed by the file-creation mask.
bool MakeFolder(const std::string& path);
// Removes a folder only when it is empty.
bool RemoveEmptyFolder(const std::string& path);
// The system's folder for temporary files, without a trailing separator.
std::string TemporaryFolder();

// A private work folder: a new folder under the system's temporary folder,
// readable by this user only (0700), named "<prefix><pid>-XXXXXX" so that a
// later run can tell it from the folders of processes still running. It holds
// numbered files only (NewFile), which RemoveFiles and Remove delete, and
// which a forced exit (a second interrupt) deletes before the program ends.
class TWorkFolder {
  public:
    TWorkFolder() = default;
    ~TWorkFolder() { Remove(); }
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;

    // Removes the folders "<prefix><pid>-XXXXXX" of this user that processes
    // no longer running left behind (RemoveStaleWorkFolders), then makes a new
    // one unless a folder is already held; answers whether one is held.
    bool Create(std::string_view prefix);
    // The folder with its trailing separator; empty when none is held.
    const std::string& Path() const { return Folder; }
    // The path of a new work file in the folder ("1", "2", ...; nothing is
    // created), or empty when no folder is held.
    std::string NewFile();
    // Deletes every file NewFile handed out; a failed deletion is ignored.
    void RemoveFiles();
    // Deletes the files, removes the folder when it is then empty (anything
    // else left in it stays) and lets it go either way.
    void Remove();

  private:
    std::string Folder;
    int Slot = -1;             // its place among the paths a forced exit removes
    uint32_t Unregistered = 0; // files handed out while it has no such place
};

// Removes the work folders "<prefix><pid>-XXXXXX" (TWorkFolder) under the
// system's temporary folder that belong to this user and to a process that
// no longer exists, with the plain files in them; a folder holding anything
// else stays. Answers how many folders were removed.
int RemoveStaleWorkFolders(std::string_view prefix);
// Removes the temporary files of saves (TFile::CreateTempBeside) in folder
// that belong to this user and to a process that no longer exists; nothing
// else is touched. Answers how many were removed.
int RemoveStaleTempFiles(const std::string& folder);

// Registers a file that the forced exit (a second interrupt) removes before
// the program ends; answers a ticket for ForgetOnForcedExit, or -1 when the
// path is too long or too many are registered.
int RemoveOnForcedExit(const std::string& path);
// Unregisters the file of ticket (nothing for -1).
void ForgetOnForcedExit(int ticket);

// An advisory lock on a folder, held by this process until released: while
// one process holds it, TryLock of the same folder fails with Busy in every
// other process and through every other TFolderLock. Locks end with the
// process, however it ends, so no stale lock outlives a killed run. On POSIX
// nothing is created in the folder (flock on the folder itself); a system
// that needs a lock file there removes it when the lock ends.
class TFolderLock {
  public:
    // The outcome of TryLock.
    enum class TResult {
        Held,        // this lock now holds the folder
        Busy,        // another holder has it; nothing is held
        Unsupported, // the folder cannot be locked (missing, or its file
                     // system has no locks); nothing is held
    };

    TFolderLock() = default;
    // Releases the lock when one is held.
    ~TFolderLock() { Release(); }
    TFolderLock(TFolderLock&& other) noexcept;
    TFolderLock& operator=(TFolderLock&& other) noexcept;
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

    // Takes the lock on folder without waiting (releasing any lock held).
    TResult TryLock(const std::string& folder);
    // True while a lock is held.
    bool IsHeld() const { return Handle.IsOpen(); }
    // Lets the lock go.
    void Release();

  private:
    TFile Handle;
};

// ---- Terminal and signals -------------------------------------------------

// True when stream is connected to a terminal.
bool IsTerminal(std::FILE* stream);
// The width in columns of the terminal stream is connected to; 0 when it is
// none or the width is unknown.
int TerminalWidth(std::FILE* stream);
// Turns on ANSI escape sequences (colours, "erase line") on the terminal
// stream is connected to, where the terminal needs asking (Windows consoles
// have a virtual terminal mode); answers whether they are understood. False
// when stream is no terminal.
bool EnableTerminalEscapes(std::FILE* stream);
// Writes UTF-8 text to stream and flushes it. A Windows console is given
// the text as UTF-16, so that Japanese shows whatever its code page; a
// redirected stream, and every stream elsewhere, gets the UTF-8 bytes.
void WriteText(std::FILE* stream, std::string_view text);
// Writes UTF-8 text and a line feed to stream as WriteText does.
inline void WriteLine(std::FILE* stream, std::string_view text) {
    std::string line(text);
    line += '\n';
    WriteText(stream, line);
}
// Reads one line from stream up to its line feed (which is dropped), as
// UTF-8; a Windows console is read as UTF-16. False at the end of input or
// on an error with nothing read.
bool ReadLine(std::FILE* stream, std::string& line);

// True when stream is a pipe or a socket: what is written may still reach a
// terminal, later and through another program (tee, less).
bool IsPipe(std::FILE* stream);

// Handles the signals that ask the program to stop (SIGINT from Ctrl-C,
// SIGTERM, SIGHUP) and ignores SIGXFSZ, so that a write past the file-size
// limit fails as a write error instead of killing the process. The first stop
// signal writes note (or the first note of a later SetInterruptNotes) to the
// standard error stream and returns, without restarting an interrupted read;
// any later one writes the last note of SetInterruptNotes (none until it is
// called), removes the files registered for the forced exit (temporary files
// of saves, the work folders' files and the folders) and ends the program at
// once with exitStatus. note must live until the program ends.
void InstallInterruptHandler(const char* note, int exitStatus);
// The notes the interrupt handler writes from now on (empty texts write
// nothing); both must live until the program ends. Safe to call at any time.
void SetInterruptNotes(const char* first, const char* last);
// How many stop signals arrived since InstallInterruptHandler; safe to poll
// from any thread.
int InterruptCount();

// ---- Memory ---------------------------------------------------------------

// Size in bytes of the blocks AllocateLargeBlock hands out: two pages of the
// system's large page size, so that big arrays take few page faults.
constexpr std::size_t LargeBlockBytes = std::size_t(4) << 20;

// A block of LargeBlockBytes bytes aligned to 2 MiB, whose pages the system
// may back with large pages, so that filling big arrays takes few page
// faults; its bytes are undefined; null when no memory is left. A couple of
// blocks given back are kept and handed out again. Safe from any thread.
void* AllocateLargeBlock();
// Gives back a block from AllocateLargeBlock (null is allowed).
void FreeLargeBlock(void* block);

// Asks the C library to keep memory that is given back for the next
// allocations rather than returning it to the system at once. A batch makes
// and frees the same sizes drawing after drawing; kept memory is reused
// without new pages, which the system must clear and, with several threads
// running, take back with an interrupt to every processor. The setting is
// the whole process's; calling it again changes nothing. The peak use stays
// as it was.
void KeepFreedMemoryForReuse();

// ---- Clock ----------------------------------------------------------------

// A moment in the local time zone.
struct TLocalTime {
    int Year = 0;   // 2025
    int Month = 0;  // 1 to 12
    int Day = 0;    // 1 to 31
    int Hour = 0;   // 0 to 23
    int Minute = 0; // 0 to 59
    int Second = 0; // 0 to 60
};

// The current local date and time.
TLocalTime LocalTimeNow();

} // namespace vellimor::platform
