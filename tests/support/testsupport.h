// Helpers shared by the test executables: real files in real temporary
// folders, and the folder of shared real drawings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "document/status.h"
#include "text/jwwtext.h"

namespace vellimor {
// Shows a drawing text in failure messages: its form and its characters.
void PrintTo(const TJwwText& text, std::ostream* os);
} // namespace vellimor

namespace vellimor::test {

// A test text given in UTF-8, in the Unicode form and in the Shift-JIS form.
TJwwText UnicodeText(std::string_view utf8);
TJwwText SjisText(std::string_view utf8);

// The folder of real JWW drawings, or empty when it is absent.
std::filesystem::path CorpusDir();
// Every ".jww" file of the corpus, sorted by name (empty when absent).
std::vector<std::filesystem::path> CorpusFiles();
// Skips the current test with a clear message when the corpus is absent.
#define VELLIMOR_REQUIRE_CORPUS()                                                                  \
    do {                                                                                           \
        if (::vellimor::test::CorpusDir().empty())                                                 \
            GTEST_SKIP() << "shared corpus folder not found (set VELLIMOR_CORPUS_DIR)";            \
    } while (0)

// The build folder (where jwwtool and vellimor are built).
std::filesystem::path BinaryDir();
// The program name built in the build folder ("vellimor.exe" on Windows).
std::filesystem::path ProgramPath(const std::string& name);
// The path of a UTF-8 text. A narrow string given to std::filesystem::path
// directly is read in the system's narrow encoding, which is not UTF-8 on
// Windows; every path with a non-ASCII name is made with U8.
std::filesystem::path U8(std::string_view utf8);
// The project's source folder.
std::filesystem::path SourceDir();

// A path given to the helpers below: a filesystem path, or UTF-8 text.
struct TPathArg {
    TPathArg(const std::filesystem::path& p) : Path(p) {}
    TPathArg(const std::string& utf8) : Path(U8(utf8)) {}
    TPathArg(const char* utf8) : Path(U8(utf8)) {}
    std::filesystem::path Path;
};

// The names in a folder (UTF-8), sorted.
std::vector<std::string> Names(const TPathArg& dir);

std::vector<unsigned char> ReadFileBytes(const TPathArg& p);
void WriteFileBytes(const TPathArg& p, const std::vector<unsigned char>& bytes);
// The same for text.
std::string ReadText(const TPathArg& p);
void WriteText(const TPathArg& p, const std::string& text);

// Every file and folder below root (root included) with its modification
// time, size and bytes. A folder's time changes when anything is made,
// renamed or removed in it, even for a moment, so equal snapshots show that
// nothing was touched.
using TTree =
    std::map<std::string,
             std::tuple<std::filesystem::file_time_type, uintmax_t, std::vector<unsigned char>>>;
TTree TreeSnapshot(const std::filesystem::path& root);

// A fresh temporary folder, removed with everything in it on destruction.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return Dir; }
    std::filesystem::path operator/(const std::string& name) const { return Dir / U8(name); }

  private:
    std::filesystem::path Dir;
};

// Limits the size of files this process may write (writes past it fail with
// EFBIG instead of raising SIGXFSZ) for as long as it lives. POSIX only: on
// Windows, where no such limit exists, constructing one throws, so a test
// that needs it skips first (VELLIMOR_SKIP_ON_WINDOWS).
class TFileSizeLimit {
  public:
    explicit TFileSizeLimit(unsigned long long bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

  private:
    unsigned long long OldLimit = 0;
    void (*OldHandler)(int) = nullptr;
};

// A real file system of a few hundred KB (tmpfs) mounted on a fresh folder
// for as long as it lives, to fill up in full-disk tests. Mounting needs the
// right to mount (and Linux); when it fails, Mounted() is false and Reason()
// says why.
class TSmallFileSystem {
  public:
    explicit TSmallFileSystem(unsigned long long bytes);
    ~TSmallFileSystem();
    TSmallFileSystem(const TSmallFileSystem&) = delete;
    TSmallFileSystem& operator=(const TSmallFileSystem&) = delete;
    bool Mounted() const { return IsMounted; }
    const std::string& Reason() const { return Why; }
    const std::filesystem::path& Path() const { return Folder.Path(); }
    std::filesystem::path operator/(const std::string& name) const { return Folder / name; }

  private:
    TempDir Folder;
    bool IsMounted = false;
    std::string Why;
};
// Skips the current test with a clear message when fs did not mount.
#define VELLIMOR_REQUIRE_MOUNTED(fs)                                                               \
    do {                                                                                           \
        if (!(fs).Mounted())                                                                       \
            GTEST_SKIP() << "cannot mount a small file system: " << (fs).Reason();                 \
    } while (0)

// Runs the program args[0] with the arguments after it, capturing its
// standard output (and its standard error after it when mergeStderr);
// returns the exit status (on POSIX 128 + the signal that ended it).
int RunProgram(const std::vector<std::string>& args, std::string& output, bool mergeStderr = false);

// Runs a command line through /bin/sh, capturing stdout (and stderr when
// mergeStderr); returns the exit status (or 128 + signal). POSIX only: on
// Windows it throws, so a test that needs a shell skips first.
int RunCommand(const std::string& command, std::string& output, bool mergeStderr = false);
// Quotes a path or word for /bin/sh.
std::string ShellQuote(const std::string& s);

// A user the tests act as in a child process (ids that need not be in the
// system's user list), and whether they can: on POSIX when they run as root.
struct TOtherUser {
    uint32_t Uid = 0;
    uint32_t Gid = 0;
    std::vector<uint32_t> Groups; // the supplementary groups
};
bool CanActAsOtherUsers();
#define VELLIMOR_REQUIRE_OTHER_USERS()                                                             \
    do {                                                                                           \
        if (!::vellimor::test::CanActAsOtherUsers())                                               \
            GTEST_SKIP() << "acting as other users (setuid) needs root";                           \
    } while (0)
// Runs f in a child process that acts as user and answers f's answer
// (false when the child could not become user or ended otherwise). POSIX
// only: on Windows it throws.
bool AsUser(const TOtherUser& user, const std::function<bool()>& f);

// Skips the current test on Windows, saying why.
#ifdef _WIN32
#define VELLIMOR_SKIP_ON_WINDOWS(why) GTEST_SKIP() << "not on Windows: " << why
#else
#define VELLIMOR_SKIP_ON_WINDOWS(why) static_cast<void>(0)
#endif

// Success of a core operation, or a failure that prints the status.
inline ::testing::AssertionResult Ok(const TStatus& s) {
    if (s)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "failed in the " << LoadStageName(s.Stage) << ": " << s.Message;
}

} // namespace vellimor::test
