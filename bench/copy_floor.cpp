// The floor under a batch run on this machine: copies every file of a folder
// into another, each read whole and written as a new file, on a given number
// of threads:
//   copy_floor THREADS IN_FOLDER OUT_FOLDER
// With OUT_FOLDER "-" the files are only read.
// A batch converted side by side reads and writes at least these bytes and
// makes at least these files, so the speed-up of THREADS threads over one
// bounds that of vellimor --jobs THREADS over --jobs 1 on the same files;
// bench/ratio.sh prints both.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/file.h"
#include "platform/filestatus.h"

using namespace vellimor;

namespace {

bool CopyOne(const std::string& from, const std::string& to, std::vector<unsigned char>& buffer) {
    platform::TFile in;
    if (!in.OpenRead(from))
        return false;
    std::size_t size = 0;
    for (;;) {
        if (buffer.size() < size + 65536)
            buffer.resize(size + 65536);
        const int64_t got = in.Read(buffer.data() + size, buffer.size() - size);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        size += std::size_t(got);
    }
    if (to.empty())
        return true;
    platform::TFile out;
    return out.CreateNew(to, platform::NewFileMode()) && out.WriteAll(buffer.data(), size);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: copy_floor THREADS IN_FOLDER OUT_FOLDER|-\n");
        return 2;
    }
    const int threads = std::atoi(argv[1]);
    const std::string in = argv[2], out = argv[3];
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(in))
        if (e.is_regular_file())
            names.push_back(e.path().filename().string());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        std::vector<unsigned char> buffer;
        for (std::size_t i; (i = next++) < names.size();)
            if (!CopyOne(in + "/" + names[i], out == "-" ? "" : out + "/" + names[i], buffer))
                failed = true;
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    if (failed) {
        std::fprintf(stderr, "copy_floor: a file could not be copied\n");
        return 1;
    }
    return 0;
}
