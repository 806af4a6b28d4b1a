#include "support/testsupport.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "text/sjis.h"

namespace fs = std::filesystem;

namespace vellimor {

void PrintTo(const TJwwText& text, std::ostream* os) {
    *os << (text.IsUnicode() ? "Unicode \"" : "Shift-JIS \"") << JwwTextToUtf8(text) << "\" ("
        << text.Bytes.size() << " bytes)";
}

} // namespace vellimor

namespace vellimor::test {

TJwwText UnicodeText(std::string_view utf8) {
    return TJwwText::FromUnits(Utf8ToUtf16(utf8));
}

TJwwText SjisText(std::string_view utf8) {
    return TJwwText(Utf8ToSjis(utf8));
}

fs::path CorpusDir() {
    if (const char* env = std::getenv("VELLIMOR_CORPUS_DIR"); env && *env) {
        return fs::is_directory(env) ? fs::path(env) : fs::path();
    }
    fs::path p = VELLIMOR_CORPUS_DIR;
    return fs::is_directory(p) ? p : fs::path();
}

std::vector<fs::path> CorpusFiles() {
    std::vector<fs::path> files;
    fs::path dir = CorpusDir();
    if (dir.empty())
        return files;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.is_regular_file() && e.path().extension() == ".jww")
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

fs::path BinaryDir() {
    return VELLIMOR_BINARY_DIR;
}
fs::path SourceDir() {
    return VELLIMOR_SOURCE_DIR;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<unsigned char> ReadFileBytes(const fs::path& p) {
    // One read of the whole file: byte-wise iteration is slow in the
    // sanitizer builds, where the tests read many drawings.
    std::ifstream in(p, std::ios::binary | std::ios::ate);
    if (!in)
        throw std::runtime_error("cannot read " + p.string());
    std::vector<unsigned char> bytes(std::size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!in)
        throw std::runtime_error("cannot read " + p.string());
    return bytes;
}

void WriteFileBytes(const fs::path& p, const std::vector<unsigned char>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + p.string());
}

std::string ReadText(const fs::path& p) {
    std::vector<unsigned char> b = ReadFileBytes(p);
    return std::string(b.begin(), b.end());
}

void WriteText(const fs::path& p, const std::string& text) {
    WriteFileBytes(p, std::vector<unsigned char>(text.begin(), text.end()));
}

TempDir::TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "vellimor-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    Dir = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(Dir, ec);
}

TFileSizeLimit::TFileSizeLimit(unsigned long long bytes) {
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    OldLimit = lim.rlim_cur;
    OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    lim.rlim_cur = rlim_t(bytes);
    setrlimit(RLIMIT_FSIZE, &lim);
}

TFileSizeLimit::~TFileSizeLimit() {
    rlimit lim{};
    getrlimit(RLIMIT_FSIZE, &lim);
    lim.rlim_cur = rlim_t(OldLimit);
    setrlimit(RLIMIT_FSIZE, &lim);
    std::signal(SIGXFSZ, OldHandler);
}

TSmallFileSystem::TSmallFileSystem(unsigned long long bytes) {
    std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", Folder.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) ==
        0)
        IsMounted = true;
    else
        Why = std::strerror(errno);
}

TSmallFileSystem::~TSmallFileSystem() {
    if (IsMounted)
        ::umount2(Folder.Path().c_str(), MNT_DETACH);
}

int RunCommand(const std::string& command, std::string& output, bool mergeStderr) {
    output.clear();
    std::string cmd = command + (mergeStderr ? " 2>&1" : "");
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0)
        output.append(buf, n);
    int status = pclose(pipe);
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

std::string ShellQuote(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        if (c == '\'')
            r += "'\\''";
        else
            r += c;
    }
    return r + "'";
}

} // namespace vellimor::test
