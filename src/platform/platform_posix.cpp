// The platform layer on POSIX systems.

#include "platform/atomicfile.h"
#include "platform/clock.h"
#include "platform/codeset.h"
#include "platform/displaylanguage.h"
#include "platform/faultinjection.h"
#include "platform/file.h"
#include "platform/filestatus.h"
#include "platform/folder.h"
#include "platform/folderlock.h"
#include "platform/forcedexit.h"
#include "platform/lasterror.h"
#include "platform/memory.h"
#include "platform/names.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/stalename.h"
#include "platform/system.h"
#include "platform/terminal.h"
#include "platform/workfolder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iconv.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#if defined(__linux__)
#include <sys/xattr.h>
#endif
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vellimor::platform {

namespace {

// The failure the test-only fault injection mode makes of this call, as
// errno says it; false (errno untouched) when the call goes ahead.
bool Faulted(TFaultCall call) {
    TFaultKind kind;
    if (!FaultHere(call, kind))
        return false;
    static constexpr int codes[FaultKindCount] = {ENOSPC, EIO, EACCES, ENOENT, EBUSY, ENOMEM};
    errno = codes[int(kind)];
    return true;
}

TPathKind KindOfMode(mode_t mode) {
    if (S_ISREG(mode))
        return TPathKind::File;
    if (S_ISDIR(mode))
        return TPathKind::Folder;
    return TPathKind::Other;
}

// umask cannot be read without being set, so it is read once while the
// program is still alone: before main, when no other thread can create a
// file under the briefly changed mask.
TMode ReadNewFileMode() {
    mode_t mask = ::umask(022);
    ::umask(mask);
    return TMode(0666 & ~mask);
}

[[maybe_unused]] const TMode NewFileModeBeforeMain = NewFileMode();

std::atomic<int> Interrupts{0};
// Written to by the stop signal's handler and never drained, so that a read
// waiting for a question's answer also wakes on a stop signal that arrived
// just before it began to wait.
int InterruptPipe[2] = {-1, -1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free count");
std::atomic<const char*> FirstInterruptNote{""};
std::atomic<const char*> LastInterruptNote{""};
int InterruptExitStatus = 130;

// Writes folder followed by the decimal n into out, when it fits;
// async-signal-safe.
bool NumberedPath(const char* folder, uint32_t n, char* out, std::size_t room) {
    std::size_t len = std::strlen(folder);
    char digits[12];
    std::size_t d = 0;
    do {
        digits[d++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    if (len + d + 1 > room)
        return false;
    std::memcpy(out, folder, len);
    while (d > 0)
        out[len++] = digits[--d];
    out[len] = '\0';
    return true;
}

void RemoveForcedExitPaths() {
    char path[ForcedExitPathBytes + 16];
    for (TForcedExitPath& p : ForcedExitPaths) {
        if (!p.Ready.load())
            continue;
        if (!p.Folder) {
            ::unlink(p.Path);
            continue;
        }
        for (uint32_t n = p.Files.load(); n > 0; --n) {
            if (NumberedPath(p.Path, n, path, sizeof path))
                ::unlink(path);
        }
        ::rmdir(p.Path);
    }
}

// Only calls that are safe inside a signal handler.
void WriteNote(const char* note, int fd = STDERR_FILENO) {
    std::size_t length = 0;
    while (note[length])
        ++length;
    if (length) {
        ssize_t ignored = ::write(fd, note, length);
        (void)ignored;
    }
}

// Points standard output and standard error at /dev/null, so that what the
// other threads still write while the process ends reaches neither the
// terminal nor the log; answers a copy of the standard error it had (-1 when
// none could be made).
int SilenceOutput() {
    const int err = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    return err;
}

void OnInterrupt(int) {
    if (InterruptPipe[1] >= 0) {
        const int saved = errno;
        const char byte = 1;
        [[maybe_unused]] ssize_t n = ::write(InterruptPipe[1], &byte, 1);
        errno = saved;
    }
    if (Interrupts.fetch_add(1) > 0) {
        // The note is the last thing the program says, whatever its other
        // threads are in the middle of.
        const int err = SilenceOutput();
        WriteNote(LastInterruptNote.load(), err >= 0 ? err : STDERR_FILENO);
        RemoveForcedExitPaths();
        ::_exit(InterruptExitStatus);
    }
    WriteNote(FirstInterruptNote.load());
}

const char* IconvName(TCodeSet set) {
    return set == TCodeSet::Sjis ? "CP932" : "UTF-8";
}

// True unless the process pid is known not to exist (one of another user
// still exists).
bool ProcessExists(long pid) {
    if (pid == long(::getpid()))
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

// True when rest is "<pid>-XXXXXX" and no process pid exists any more.
bool LeftByEndedProcess(std::string_view rest) {
    const long pid = PidOfStaleName(rest);
    return pid > 0 && !ProcessExists(pid);
}

// The entries of folder whose names match, that are of kind wanted
// (S_IFREG, S_IFDIR), not symbolic links, and owned by this user, by name.
// Only names that match are looked up: a folder of thousands of drawings
// holds few such entries.
template <typename M, typename F>
void ForEachOwnEntry(const std::string& folder, mode_t wanted, M match, F f) {
    DIR* dir = Faulted(TFaultCall::Open) ? nullptr : ::opendir(folder.c_str());
    if (!dir)
        return;
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (!match(std::string_view(e->d_name)))
            continue;
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if ((st.st_mode & S_IFMT) == wanted && st.st_uid == ::geteuid())
            f(std::string(e->d_name));
    }
    ::closedir(dir);
}

} // namespace

std::optional<std::size_t> ConvertPrefix(std::string_view text, TCodeSet from, TCodeSet to,
                                         std::string& out) {
    // A descriptor keeps shift state, so each call opens its own.
    iconv_t cd = ::iconv_open(IconvName(to), IconvName(from));
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    char buffer[1024];
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        std::size_t rc = ::iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, std::size_t(dst - buffer));
        // E2BIG: the buffer is full, go on; EILSEQ or EINVAL: in stops at
        // the spot that does not convert.
        if (rc == std::size_t(-1) && errno != E2BIG)
            break;
    }
    ::iconv_close(cd);
    return text.size() - inLeft;
}

int CompareNames(std::string_view a, std::string_view b) {
    return CompareTextAscii(a, b);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

TInterfaceLanguage InterfaceLanguage() {
    return TInterfaceLanguage::Unknown;
}

std::optional<std::string> EnvironmentVariable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::string ProgramFile() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::string LastErrorText() {
    int error = errno;
    return std::generic_category().message(error);
}

namespace {

TFileStatus StatusOfStat(const struct stat& st) {
    TFileStatus s;
    s.Kind = KindOfMode(st.st_mode);
    s.Id = TFileId{uint64_t(st.st_dev), uint64_t(st.st_ino)};
    s.Mode = TMode(st.st_mode & 07777);
    s.Owner = uint32_t(st.st_uid);
    s.Group = uint32_t(st.st_gid);
    s.Size = int64_t(st.st_size);
    return s;
}

} // namespace

std::optional<TFileStatus> StatusOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || Faulted(TFaultCall::Status) || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return StatusOfStat(st);
}

bool IsMissing(const std::string& path) {
    struct stat st {};
    if (Faulted(TFaultCall::Status))
        return false;
    return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

std::string ResolveLinks(const std::string& path) {
    std::string at = path;
    // As many links as the system itself follows in one path.
    for (int links = 0; links < 40; ++links) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
        if (n <= 0 || std::size_t(n) >= target.size())
            return path;
        target.resize(std::size_t(n));
        at = IsPathSeparator(target[0]) ? target : FolderPart(at) + target;
    }
    return path;
}

TPathKind KindOf(const std::string& path) {
    std::optional<TFileStatus> s = StatusOf(path);
    return s ? s->Kind : TPathKind::None;
}

bool SetMode(const std::string& path, TMode mode) {
    return !Faulted(TFaultCall::Mode) && ::chmod(path.c_str(), mode_t(mode)) == 0;
}

bool MayGiveAwayFiles() {
    return ::geteuid() == 0;
}

TMode NewFileMode() {
    static const TMode mode = ReadNewFileMode();
    return mode;
}

bool TFile::CloseNative(TNativeHandle h) {
    // A close that fails has closed the descriptor all the same.
    const bool closed = ::close(h) == 0;
    return !Faulted(TFaultCall::Close) && closed;
}

bool TFile::OpenRead(const std::string& path) {
    *this = TFile();
    if (Faulted(TFaultCall::Open))
        return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    Handle = fd;
    Owned = true;
    return true;
}

bool TFile::OpenWrite(const std::string& path) {
    *this = TFile();
    if (Faulted(TFaultCall::Open))
        return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    Handle = fd;
    Owned = true;
    return true;
}

bool TFile::CreateNew(const std::string& path, TMode mode) {
    *this = TFile();
    if (Faulted(TFaultCall::Create))
        return false;
    int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
    if (fd < 0)
        return false;
    Handle = fd;
    Owned = true;
    return true;
}

namespace {

// The mkostemp pattern of a temporary file beside target, in the form the
// removal of stale temporary files recognises.
std::string TempPattern(const std::string& target) {
    return FolderPart(target) + "." + NamePart(target) + ".vellimor-" +
           std::to_string(::getpid()) + "-XXXXXX";
}

} // namespace

bool TFile::CreateTempBeside(const std::string& target, std::string& tempPath) {
    *this = TFile();
    tempPath = TempPattern(target);
    if (Faulted(TFaultCall::Create))
        return false;
    int fd = ::mkostemp(tempPath.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    Handle = fd;
    Owned = true;
    return true;
}

bool TFile::CreateUnnamedBeside(const std::string& target) {
    *this = TFile();
#ifdef O_TMPFILE
    // LinkAs names the file through /proc; where that is not mounted (some
    // containers) the file would never get its name.
    static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
    if (!procMounted) {
        errno = EOPNOTSUPP;
        return false;
    }
    if (Faulted(TFaultCall::Create))
        return false;
    const std::string folder = FolderPart(target);
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    Handle = fd;
    Owned = true;
    return true;
#else
    (void)target;
    errno = EOPNOTSUPP;
    return false;
#endif
}

bool TFile::LinkAs(const std::string& path) {
    // The handle's own entry in /proc names the unnamed file; linking it
    // through a name needs no privilege, unlike linking the handle itself.
    const std::string self = "/proc/self/fd/" + std::to_string(Handle);
    if (Faulted(TFaultCall::Rename))
        return false;
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    // Something came to path meanwhile: the file takes a hidden name of its
    // own first and is renamed over path in one step, as a named one is.
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string hidden = TempPattern(path);
        if (Faulted(TFaultCall::Create))
            return false;
        int reserved = ::mkostemp(hidden.data(), O_CLOEXEC);
        if (reserved < 0)
            return false;
        ::close(reserved);
        ::unlink(hidden.c_str());
        const int ticket = RemoveOnForcedExit(hidden);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hidden.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            const int err = errno;
            ForgetOnForcedExit(ticket);
            if (err == EEXIST)
                continue;
            errno = err;
            return false;
        }
        const bool renamed =
            !Faulted(TFaultCall::Rename) && ::rename(hidden.c_str(), path.c_str()) == 0;
        const int err = errno;
        if (!renamed)
            ::unlink(hidden.c_str());
        ForgetOnForcedExit(ticket);
        errno = err;
        return renamed;
    }
    errno = EEXIST;
    return false;
}

int64_t TFile::Read(void* dst, std::size_t n) {
    if (Faulted(TFaultCall::Read))
        return -1;
    for (;;) {
        ssize_t got = ::read(Handle, dst, n);
        if (got < 0 && errno == EINTR)
            continue;
        return int64_t(got);
    }
}

bool TFile::Rewind() {
    return ::lseek(Handle, 0, SEEK_SET) == 0;
}

bool TFile::WriteAll(const void* src, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(src);
    if (n > 0 && Faulted(TFaultCall::Write))
        return false;
    while (n > 0) {
        ssize_t put = ::write(Handle, p, n);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        p += put;
        n -= std::size_t(put);
    }
    return true;
}

int64_t TFile::Size() const {
    struct stat st {};
    if (Faulted(TFaultCall::Status) || ::fstat(Handle, &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return int64_t(st.st_size);
}

bool TFile::SetMode(TMode mode) {
    return !Faulted(TFaultCall::Mode) && ::fchmod(Handle, mode_t(mode)) == 0;
}

bool TFile::SetOwner(uint32_t owner, uint32_t group) {
    return !Faulted(TFaultCall::Mode) && ::fchown(Handle, uid_t(owner), gid_t(group)) == 0;
}

bool TFile::SetGroup(uint32_t group) {
    return ::fchown(Handle, uid_t(-1), gid_t(group)) == 0;
}

bool TFile::Sync() {
    return !Faulted(TFaultCall::Sync) && ::fsync(Handle) == 0;
}

bool TFile::Reserve(int64_t from, int64_t bytes) {
#if defined(__linux__)
    return !Faulted(TFaultCall::Write) &&
           ::fallocate(Handle, FALLOC_FL_KEEP_SIZE, off_t(from), off_t(bytes)) == 0;
#else
    (void)from;
    (void)bytes;
    return false;
#endif
}

bool TFile::SetSize(int64_t size) {
    return !Faulted(TFaultCall::Write) && ::ftruncate(Handle, off_t(size)) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return !Faulted(TFaultCall::Rename) && ::rename(from.c_str(), to.c_str()) == 0;
}

bool LinkFile(const std::string& existing, const std::string& newPath) {
    return !Faulted(TFaultCall::Rename) && ::link(existing.c_str(), newPath.c_str()) == 0;
}

bool RemoveFile(const std::string& path) {
    if (Faulted(TFaultCall::Remove))
        return false;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool MakeFolder(const std::string& path) {
    return !Faulted(TFaultCall::Create) && ::mkdir(path.c_str(), 0777) == 0;
}

bool RemoveEmptyFolder(const std::string& path) {
    return !Faulted(TFaultCall::Remove) && ::rmdir(path.c_str()) == 0;
}

std::string TemporaryFolder() {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty())
        base = "/tmp";
    return base;
}

namespace {

template <typename Iterator>
void AddFiles(Iterator it, const std::function<bool(const std::string&)>& take,
              std::vector<std::string>& out) {
    std::error_code ec;
    for (; it != Iterator(); it.increment(ec)) {
        if (ec)
            break;
        const std::string path = it->path().lexically_normal().string();
        // The entry knows its kind from the folder listing, without asking
        // the system again, unless it is a symbolic link (then followed).
        std::error_code kindError;
        if (take(path) && it->is_regular_file(kindError))
            out.push_back(path);
    }
}

} // namespace

std::vector<std::string> FilesInFolder(const std::string& folder, bool recursive,
                                       const std::function<bool(const std::string&)>& take) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    if (recursive)
        AddFiles(fs::recursive_directory_iterator(
                     folder, fs::directory_options::skip_permission_denied, ec),
                 take, files);
    else
        AddFiles(fs::directory_iterator(folder, ec), take, files);
    return files;
}

bool TWorkFolder::Create(std::string_view prefix) {
    if (!Folder.empty())
        return true;
    RemoveStaleWorkFolders(prefix);
    std::string name = TemporaryFolder() + PathSeparator + std::string(prefix) +
                       std::to_string(::getpid()) + "-XXXXXX";
    // mkdtemp makes the folder with mode 0700.
    if (Faulted(TFaultCall::Create) || !::mkdtemp(name.data()))
        return false;
    Folder = name + PathSeparator;
    Slot = TakeForcedExitPath(Folder, true);
    // Without the lock (no descriptor left) the folder still serves; only a
    // run in another PID namespace could then take it for a stale one.
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        Guard.Handle = fd;
        Guard.Owned = true;
        ::flock(fd, LOCK_EX | LOCK_NB);
    }
    return true;
}

void TWorkFolder::Remove() {
    if (Folder.empty())
        return;
    RemoveFiles();
    ReleaseForcedExitPath(std::exchange(Slot, -1));
    ::rmdir(Folder.c_str());
    Guard.Close();
    Folder.clear();
}

int RemoveStaleWorkFolders(std::string_view prefix) {
    const std::string base = TemporaryFolder() + PathSeparator;
    int removed = 0;
    auto stamped = [&](std::string_view name) {
        return PidOfStaleName(WorkFolderStamp(name, prefix)) > 0;
    };
    ForEachOwnEntry(base, S_IFDIR, stamped, [&](const std::string& name) {
        if (!LeftByEndedProcess(WorkFolderStamp(name, prefix)))
            return;
        // A folder whose lock is held belongs to a live run, whatever its
        // name says; held here, it stays ours until it is gone.
        const std::string folder = base + name + PathSeparator;
        const int guard = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (guard < 0)
            return;
        if (::flock(guard, LOCK_EX | LOCK_NB) == 0) {
            ForEachOwnEntry(
                folder, S_IFREG, [](std::string_view) { return true; },
                [&](const std::string& file) { ::unlink((folder + file).c_str()); });
            if (::rmdir(folder.c_str()) == 0)
                ++removed;
        }
        ::close(guard);
    });
    return removed;
}

int RemoveStaleTempFiles(const std::string& folder) {
    std::string dir = folder.empty() ? std::string(".") : folder;
    if (!IsPathSeparator(dir.back()))
        dir += PathSeparator;
    int removed = 0;
    auto stamped = [](std::string_view name) { return PidOfStaleName(TempFileStamp(name)) > 0; };
    ForEachOwnEntry(dir, S_IFREG, stamped, [&](const std::string& name) {
        if (!LeftByEndedProcess(TempFileStamp(name)))
            return;
        if (::unlink((dir + name).c_str()) == 0)
            ++removed;
    });
    return removed;
}

namespace {

// The file in a folder that its lock is on.
constexpr const char* LockFileName = ".vellimor-lock";

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the lock file at path, making it when it is not there (made
// answers whether it was); -1 with errno set when neither can be done.
int OpenLockFile(const std::string& path, bool& made) {
    made = true;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST)
        return fd;
    made = false;
    // Never waiting for a writer, should someone have put a FIFO there; a
    // lock file of another user may be open to reading only, which is all
    // a lock needs.
    fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    return fd;
}

// What taking the lock file of a folder came to: the result, and the
// descriptor that holds the lock (Held) or why it failed (Failed).
struct TLockFileTry {
    TFolderLock::TResult Result;
    int Fd = -1;
    std::string Why;
};

// Takes the lock on the lock file at path without waiting.
TLockFileTry TakeLockFile(const std::string& path, const std::string& folder) {
    using TResult = TFolderLock::TResult;
    auto failed = [](const std::string& why) {
        return TLockFileTry{TResult::Failed, -1, std::string(LockFileName) + ": " + why};
    };
    // Each try either holds the file at path, finds it held, or finds that
    // the holder it waited behind removed it (then the next try takes the
    // new one); a few tries settle it unless others keep taking it.
    for (int attempt = 0; attempt < 16; ++attempt) {
        bool made = false;
        const int fd = OpenLockFile(path, made);
        if (fd < 0) {
            const int err = errno;
            if (err == ENOENT && !made)
                continue; // its holder removed it between the two opens
            // Where this process may not write, it changes nothing: the
            // writes it tries there fail on their own.
            if ((err == EACCES || err == EPERM || err == EROFS) &&
                ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
                return {TResult::Unsupported, -1, {}};
            return failed(std::generic_category().message(err));
        }
        struct stat held {};
        if (::fstat(fd, &held) != 0) {
            const int err = errno;
            ::close(fd);
            return failed(std::generic_category().message(err));
        }
        if (!S_ISREG(held.st_mode)) {
            ::close(fd);
            return failed("not a plain file");
        }
        // Whatever the process's file-creation mask, every user who may
        // write into the folder can open the file to take the lock.
        if (made)
            ::fchmod(fd, 0644);
        int locked;
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked != 0) {
            const int err = errno;
            // A file this process made and nobody can lock (the file system
            // has no locks) goes again; one that is held stays.
            if (made && err != EWOULDBLOCK)
                ::unlink(path.c_str());
            ::close(fd);
            if (err == EWOULDBLOCK)
                return {TResult::Busy, -1, {}};
            if (err == ENOLCK || err == EOPNOTSUPP || err == EINVAL)
                return {TResult::Unsupported, -1, {}};
            return failed(std::generic_category().message(err));
        }
        // The holder before may have removed the file just before it let go:
        // the lock is then on a file without a name, and the lock file is
        // the one at path now.
        struct stat named {};
        if (::lstat(path.c_str(), &named) == 0 && SameFile(named, held))
            return {TResult::Held, fd, {}};
        ::close(fd);
    }
    return {TResult::Busy, -1, {}};
}

// True when some user who may write into folder might not list it: a class
// of its permission bits (owner, group, others) with write and search but
// no read, or an access list, whose entries are not looked into. Such a user
// cannot lock the folder itself, so every run takes its lock file too.
bool SomeWriterMayNotList(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return true;
    for (int shift : {6, 3, 0}) {
        const unsigned bits = (unsigned(st.st_mode) >> shift) & 7;
        if ((bits & 3) == 3 && !(bits & 4))
            return true;
    }
#if defined(__linux__)
    return ::getxattr(folder.c_str(), "system.posix_acl_access", nullptr, 0) >= 0;
#else
    return true;
#endif
}

} // namespace

TFolderLock::TResult TFolderLock::TryLock(const std::string& folder) {
    Release();
    Failure.clear();
    if (Faulted(TFaultCall::Lock))
        return Fail(std::generic_category().message(errno));
    const std::string path = folder.empty() ? std::string(".") : folder;
    // The lock is on the folder itself, which leaves nothing in it: flock
    // works on a folder wherever it works, and the system drops the lock
    // when the process ends in any way. A folder that cannot be listed
    // gives no descriptor to lock, so where some writer may not list it,
    // every run also locks its lock file, which all writers can open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno != EACCES)
        return Fail(std::generic_category().message(errno));
    bool folderHeld = false;
    if (fd >= 0) {
        int locked;
        while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked == 0) {
            Handle.Handle = fd;
            Handle.Owned = true;
            folderHeld = true;
        } else {
            const int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK)
                return TResult::Busy;
            // A file system that locks no folders (NFS) may lock files.
        }
    }
    if (folderHeld && !SomeWriterMayNotList(path))
        return TResult::Held;
    std::string dir = path;
    if (!IsPathSeparator(dir.back()))
        dir += PathSeparator;
    const TLockFileTry file = TakeLockFile(dir + LockFileName, dir);
    if (file.Result != TResult::Held) {
        Release();
        if (file.Result == TResult::Failed)
            return Fail(file.Why);
        return file.Result;
    }
    FileHandle.Handle = file.Fd;
    FileHandle.Owned = true;
    LockFile = dir + LockFileName;
    ForcedExitTicket = RemoveOnForcedExit(LockFile);
    return TResult::Held;
}

void TFolderLock::Release() {
    // Forgotten first: once the name is gone another holder may make a new
    // file of that name, which a forced exit must not remove.
    ForgetOnForcedExit(std::exchange(ForcedExitTicket, -1));
    // The file goes while the lock is still held, so that a process that
    // opened it meanwhile finds, once it has the lock, that the file lost
    // its name (TryLock looks) and takes the next one.
    if (FileHandle.IsOpen() && !LockFile.empty()) {
        struct stat held {};
        struct stat named {};
        if (::fstat(FileHandle.Handle, &held) == 0 && ::lstat(LockFile.c_str(), &named) == 0 &&
            SameFile(held, named))
            ::unlink(LockFile.c_str());
    }
    LockFile.clear();
    // Closing the descriptors ends the locks.
    FileHandle.Close();
    Handle.Close();
}

bool IsTerminal(std::FILE* stream) {
    return ::isatty(::fileno(stream)) == 1;
}

int TerminalWidth(std::FILE* stream) {
    winsize ws{};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &ws) == 0)
        return ws.ws_col;
    return 0;
}

bool EnableTerminalEscapes(std::FILE* stream) {
    return IsTerminal(stream);
}

void WriteText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

bool ReadLine(std::FILE* stream, std::string& line) {
    line.clear();
    // On a terminal, wait for the line and for a stop signal at once: a
    // signal between the caller's last check and a blocking read would
    // otherwise leave the question waiting. A terminal hands over one line a
    // read, so nothing of the next line waits unseen in the stream's buffer.
    const int fd = ::fileno(stream);
    if (InterruptPipe[0] >= 0 && fd >= 0 && ::isatty(fd)) {
        for (;;) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {InterruptPipe[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (fds[1].revents & POLLIN)
                return false;
            if (fds[0].revents)
                break;
        }
    }
    int c;
    while ((c = std::fgetc(stream)) != EOF && c != '\n')
        line += char(c);
    return c != EOF || !line.empty();
}

bool IsPipe(std::FILE* stream) {
    struct stat st {};
    return ::fstat(::fileno(stream), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

std::optional<TFileStatus> StatusOfStream(std::FILE* stream) {
    struct stat st {};
    if (::fstat(::fileno(stream), &st) != 0)
        return std::nullopt;
    return StatusOfStat(st);
}

void SetInterruptNotes(const char* first, const char* last) {
    FirstInterruptNote.store(first);
    LastInterruptNote.store(last);
}

void SetSessionEndReason(const char*) {
    // A POSIX session's end comes as SIGHUP or SIGTERM, with no reason shown.
}

void InstallInterruptHandler(const char* note, int exitStatus) {
    FirstInterruptNote.store(note);
    InterruptExitStatus = exitStatus;
    if (InterruptPipe[0] < 0 && ::pipe2(InterruptPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        InterruptPipe[0] = InterruptPipe[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    // No SA_RESTART: a question being read is given up on Ctrl-C.
    sa.sa_flags = 0;
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
    ::signal(SIGXFSZ, SIG_IGN);
}

int InterruptCount() {
    return Interrupts.load();
}

namespace {

// A new block straight from the system, not yet touched.
void* MapLargeBlock() {
    // Map one alignment more than needed and cut the ends off, so that the
    // block covers whole large pages.
    constexpr std::size_t align = std::size_t(2) << 20;
    const std::size_t length = LargeBlockBytes + align;
    void* mapped =
        ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + align - 1) & ~std::uintptr_t(align - 1);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    const std::uintptr_t end = start + length, blockEnd = aligned + LargeBlockBytes;
    if (end > blockEnd)
        ::munmap(reinterpret_cast<void*>(blockEnd), end - blockEnd);
    void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(block, LargeBlockBytes, MADV_HUGEPAGE); // advice only; failure is harmless
#endif
    return block;
}

// Blocks given back are kept for the next request, up to a few for each
// processor (drawings converted side by side each take blocks), so that the
// next drawing of a batch fills pages it already has instead of clearing
// fresh large pages and mapping them. They are not provided ahead of need: a
// block filled only partly then holds only the pages it uses.
class TBlockPool {
  public:
    // Room for every block it keeps, so that keeping one never allocates.
    TBlockPool() : Keep(KeepFor(std::thread::hardware_concurrency())) { Ready.reserve(Keep); }

    void* Take() {
        {
            std::lock_guard lock(Mutex);
            if (!Ready.empty()) {
                void* block = Ready.back();
                Ready.pop_back();
                return block;
            }
        }
        return MapLargeBlock();
    }

    // Keeps the block for the next Take, or gives it back to the system.
    void Give(void* block) {
        {
            std::lock_guard lock(Mutex);
            if (Ready.size() < Keep) {
                Ready.push_back(block);
                return;
            }
        }
        ::munmap(block, LargeBlockBytes);
    }

  private:
    static std::size_t KeepFor(unsigned processors) {
        return std::clamp<std::size_t>(4 * std::size_t(processors), 4, 64);
    }
    const std::size_t Keep;
    std::mutex Mutex;
    std::vector<void*> Ready;
};

// Never destroyed: blocks may be given back while the program ends.
TBlockPool& BlockPool() {
    static TBlockPool* pool = new TBlockPool;
    return *pool;
}

} // namespace

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Blocks up to 32 MiB come from the heap and go back to it; the heap
    // keeps up to 256 MiB free at its top.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

int64_t MemoryCeiling() {
    int64_t ceiling = INT64_MAX;
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0 && pages <= INT64_MAX / pageSize)
        ceiling = int64_t(pages) * pageSize;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        limit.rlim_cur < rlim_t(ceiling))
        ceiling = int64_t(limit.rlim_cur);
    return ceiling;
}

void* AllocateLargeBlock() {
    if (Faulted(TFaultCall::Allocate))
        return nullptr;
    return BlockPool().Take();
}

void FreeLargeBlock(void* block) {
    if (block)
        BlockPool().Give(block);
}

TLocalTime LocalTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    TLocalTime t;
    t.Year = local.tm_year + 1900;
    t.Month = local.tm_mon + 1;
    t.Day = local.tm_mday;
    t.Hour = local.tm_hour;
    t.Minute = local.tm_min;
    t.Second = local.tm_sec;
    return t;
}

} // namespace vellimor::platform
