// Loading and saving whole drawings. A save is written to a temporary file in
// the destination folder and renamed over the destination only when it is
// complete, so the previous file is never lost to a failed save.

#include "jww/jwwfile.h"

#include <cstring>
#include <new>

#include "document/jwwdata.h"
#include "jww/bytestream.h"
#include "jww/headersection.h"
#include "jww/jwwreader.h"
#include "jww/jwwwriter.h"
#include "platform/platform.h"

namespace vellimor {

namespace {

// The message of a save whose file step failed.
std::string SaveStepMessage(const platform::TAtomicFile& out) {
    using TStep = platform::TAtomicFile::TStep;
    switch (out.FailedStep()) {
    case TStep::Create:
        return "cannot create a file in the destination folder: " + out.FailedText();
    case TStep::SetMode:
        return "cannot set the permissions of the new file: " + out.FailedText();
    case TStep::Sync:
        return "cannot flush the new file: " + out.FailedText();
    case TStep::Close:
        return "cannot close the new file: " + out.FailedText();
    case TStep::Rename:
        return "cannot move the new file into place: " + out.FailedText();
    case TStep::Write:
    case TStep::None:
        break;
    }
    return "cannot write the new file: " + out.FailedText();
}

} // namespace

bool IsJwwFile(const std::string& path) {
    platform::TFile file;
    if (!file.OpenRead(path))
        return false;
    char sig[8];
    std::size_t got = 0;
    while (got < sizeof sig) {
        const int64_t n = file.Read(sig + got, sizeof sig - got);
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    return got == sizeof sig && std::memcmp(sig, JwwSignature.data(), 8) == 0;
}

TStatus LoadFromFile(TJwwData& doc, const std::string& path) {
    platform::TFile file;
    if (!file.OpenRead(path)) {
        doc.Clear();
        return TStatus::Failure("cannot open the file: " + platform::LastErrorText(),
                                TLoadStage::NotStarted);
    }
    ByteReader in(file);
    return ReadJww(in, doc);
}

TStatus LoadFromBytes(TJwwData& doc, const void* data, std::size_t size) {
    ByteReader in(data, size);
    return ReadJww(in, doc);
}

TStatus SaveToBytes(const TJwwData& doc, std::vector<unsigned char>& out, int32_t version) {
    try {
        ByteWriter w;
        TStatus status = WriteJww(w, doc, version);
        if (status)
            out = std::move(w.Bytes());
        return status;
    } catch (const std::bad_alloc&) {
        return TStatus::NoMemory();
    }
}

TStatus SaveToTemporary(const TJwwData& doc, platform::TAtomicFile& out, const std::string& path,
                        int32_t version) {
    // The new file takes the permission bits of the file it replaces, or the
    // usual ones for a new file; the temporary file is removed on any failure.
    if (!out.Create(path, true))
        return TStatus::Failure(SaveStepMessage(out));
    try {
        ByteWriter w(out.File());
        TStatus written = WriteJww(w, doc, version);
        if (!written) {
            out.Discard();
            return written;
        }
        w.Flush();
    } catch (const TJwwWriteError& e) {
        out.Discard();
        return TStatus::Failure(e.what());
    } catch (const std::bad_alloc&) {
        out.Discard();
        return TStatus::NoMemory();
    }
    // A file that replaces another reaches the disk before it is put in
    // place, so that a crash cannot leave an empty file where the old one was.
    if (!out.Complete(out.Replaces()))
        return TStatus::Failure(SaveStepMessage(out));
    return TStatus::Success();
}

TStatus SaveToFile(const TJwwData& doc, const std::string& path, int32_t version) {
    platform::TAtomicFile out;
    TStatus saved = SaveToTemporary(doc, out, path, version);
    if (!saved)
        return saved;
    if (!out.Commit(false))
        return TStatus::Failure(SaveStepMessage(out));
    return TStatus::Success();
}

} // namespace vellimor
