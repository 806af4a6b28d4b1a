#include "support/testsupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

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

std::vector<std::string> Names(const TPathArg& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<unsigned char> ReadFileBytes(const TPathArg& p) {
    // One read of the whole file: byte-wise iteration is slow in the
    // sanitizer builds, where the tests read many drawings.
    std::ifstream in(p.Path, std::ios::binary | std::ios::ate);
    if (!in)
        throw std::runtime_error("cannot read " + p.Path.string());
    std::vector<unsigned char> bytes(std::size_t(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!in)
        throw std::runtime_error("cannot read " + p.Path.string());
    return bytes;
}

void WriteFileBytes(const TPathArg& p, const std::vector<unsigned char>& bytes) {
    std::ofstream out(p.Path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + p.Path.string());
}

std::string ReadText(const TPathArg& p) {
    std::vector<unsigned char> b = ReadFileBytes(p);
    return std::string(b.begin(), b.end());
}

void WriteText(const TPathArg& p, const std::string& text) {
    WriteFileBytes(p, std::vector<unsigned char>(text.begin(), text.end()));
}

fs::path U8(std::string_view utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

fs::path ProgramPath(const std::string& name) {
    return BinaryDir() / (name + VELLIMOR_EXECUTABLE_SUFFIX);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(Dir, ec);
}

TTree TreeSnapshot(const std::filesystem::path& root) {
    TTree tree;
    tree[root.string()] = {std::filesystem::last_write_time(root), 0, {}};
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const bool file = e.is_regular_file();
        tree[e.path().string()] = {e.last_write_time(), file ? e.file_size() : 0,
                                   file ? ReadFileBytes(e.path()) : std::vector<unsigned char>()};
    }
    return tree;
}

} // namespace vellimor::test
