#include "batch/filecopy.h"

#include <optional>

#include "platform/atomicfile.h"
#include "platform/file.h"
#include "platform/filestatus.h"

namespace vellimor {

namespace {

constexpr std::size_t CopyBlockSize = 2048;

} // namespace

bool FileCopy(const std::string& source, const std::string& target) {
    platform::TFile in;
    if (!in.OpenRead(source))
        return false;
    std::optional<platform::TFileStatus> from = platform::StatusOf(source);
    if (!from)
        return false;
    platform::TAtomicFile out;
    if (!out.Create(target, false))
        return false;
    // The copy is no more readable than its source, and writable by its owner.
    const platform::TMode readable = from->Mode & 0555;
    if (!out.File().SetMode(readable | 0200))
        return false;
    char buffer[CopyBlockSize];
    for (;;) {
        int64_t n = in.Read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (!out.Write(buffer, std::size_t(n)))
            return false;
    }
    in.Close();
    return out.Commit(true);
}

} // namespace vellimor
