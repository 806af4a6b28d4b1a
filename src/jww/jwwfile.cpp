// Loading and saving whole drawings. A save is written to a temporary file in
// the destination folder and renamed over the destination only when it is
// complete, so the previous file is never lost to a failed save.

#include "jww/jwwfile.h"

#include <cstring>
#include <memory>
#include <new>

#include "blocks/blocktree.h"
#include "document/jwwdata.h"
#include "jww/bytestream.h"
#include "jww/headersection.h"
#include "jww/jwwreader.h"
#include "jww/jwwstring.h"
#include "jww/jwwwriter.h"
#include "platform/atomicfile.h"
#include "platform/file.h"
#include "platform/lasterror.h"

namespace vellimor {

namespace {

// The message of a save whose file step failed.
TPhrase SaveStepMessage(const platform::TAtomicFile& out) {
    using TStep = platform::TAtomicFile::TStep;
    TMessage step = TMessage::SaveWrite;
    switch (out.FailedStep()) {
    case TStep::Create:
        step = TMessage::SaveCreate;
        break;
    case TStep::SetMode:
        step = TMessage::SaveSetMode;
        break;
    case TStep::Sync:
        step = TMessage::SaveSync;
        break;
    case TStep::Close:
        step = TMessage::SaveClose;
        break;
    case TStep::Rename:
        step = TMessage::SaveRename;
        break;
    case TStep::Write:
    case TStep::None:
        break;
    }
    return TPhrase(step, {SystemText(out.FailedText())});
}

// One reading of a whole drawing, the prefix 255, 0xFFFE taken as in.Markers
// says.
struct TReading {
    TStatus Status;
    // Read without failure up to the input's last byte, and no further.
    bool Clean = false;
    // Met the prefix where it could have been read the other way.
    bool Ambiguous = false;
    // How far into the input the reading came: where it failed, or where
    // the drawing ended.
    int64_t Reached = 0;
    // What dissolving the block inserts read takes.
    TBlockCosts Blocks;
};

TReading ReadOnce(ByteReader& in, TJwwData& doc, bool markerAsShiftJis) {
    in.Markers.AsShiftJis = markerAsShiftJis;
    TReading r;
    r.Status = ReadJww(in, doc, r.Blocks);
    if (in.ReadFailed()) {
        // The end the readers met was the system's failure, not the file's.
        const TLoadStage stage = r.Status ? TLoadStage::Complete : r.Status.Stage;
        r.Status = TStatus::Failure(TPhrase(TMessage::ReadFailed, {SystemText(in.ReadErrorText())}),
                                    stage, in.Offset());
        r.Status.ReadFailed = true;
    }
    r.Clean = r.Status && in.AtEnd();
    r.Ambiguous = in.Markers.Ambiguous > 0;
    r.Reached = r.Status || r.Status.Offset < 0 ? in.Offset() : r.Status.Offset;
    return r;
}

// Reads doc through the readers that read(use) hands to use, one for each
// reading of the input from its first byte (read answers false when the input
// cannot be read again). The prefix 255, 0xFFFE is first read as the Unicode
// marker. When it was met where a 65534-byte Shift-JIS text could follow and
// that reading did not end cleanly at the last byte, the drawing is read
// again with every such prefix as that text's length, and the second reading
// is taken when it ends cleanly, or, when neither does (a drawing cut off),
// when it came further into the file: a misread prefix goes astray soon
// after it. Otherwise the first reading stands, with its status; but when
// the second ran out of memory, no reading can be trusted. blockCosts, when
// given, receives the block costs of the reading doc keeps.
template <class TRead>
TStatus ReadDecidingMarkers(TJwwData& doc, TBlockCosts* blockCosts, TRead read) {
    TReading first;
    read([&](ByteReader& in) { first = ReadOnce(in, doc, false); });
    if (blockCosts)
        *blockCosts = first.Blocks;
    if (first.Clean || !first.Ambiguous || first.Status.ReadFailed)
        return first.Status;
    try {
        auto second = std::make_unique<TJwwData>(doc.ImageStore());
        TReading again;
        if (!read([&](ByteReader& in) { again = ReadOnce(in, *second, true); }))
            return first.Status;
        if (again.Status.OutOfMemory || again.Status.ReadFailed)
            return again.Status;
        if (!again.Clean && again.Reached <= first.Reached)
            return first.Status;
        doc.TakeDrawing(std::move(*second));
        if (blockCosts)
            *blockCosts = again.Blocks;
        return again.Status;
    } catch (const std::bad_alloc&) {
        return TStatus::NoMemory(first.Status.Stage);
    }
}

// A file written with 65534-byte Shift-JIS texts reads back as it was
// written only through the second reading of ReadDecidingMarkers: no Unicode
// marker may stand where such a text could follow it, and the first reading
// (the prefixes as markers) must not end cleanly. in reads the written file
// from its first byte. Throws TJwwWriteError when the file would read back
// as another drawing.
void CheckMarkersReadBack(const ByteWriter::TMarkerWriting& written, int64_t size, ByteReader& in) {
    if (written.ShiftJis == 0)
        return;
    if (written.LastUnicodeEnd >= 0 &&
        size - written.LastUnicodeEnd >= int64_t(MarkerLikeStringBytes))
        throw TJwwWriteError(TMessage::WriteUnicodeAsShiftJis);
    auto scratch = std::make_unique<TJwwData>();
    const TReading first = ReadOnce(in, *scratch, false);
    if (first.Status.OutOfMemory)
        throw std::bad_alloc();
    if (first.Status.ReadFailed)
        throw TJwwWriteError(TPhrase(TMessage::WriteReadBack, {SystemText(in.ReadErrorText())}));
    if (first.Clean)
        throw TJwwWriteError(TMessage::WriteShiftJisAsUnicode);
}

} // namespace

TStatus SaveStepFailure(const platform::TAtomicFile& out) {
    return TStatus::Failure(SaveStepMessage(out));
}

TSignature CheckJwwSignature(const std::string& path, std::string* error) {
    // A failing system is not a file of another kind.
    auto unreadable = [&] {
        if (error)
            *error = platform::LastErrorText();
        return TSignature::Unreadable;
    };
    platform::TFile file;
    if (!file.OpenRead(path))
        return unreadable();
    char sig[8];
    std::size_t got = 0;
    while (got < sizeof sig) {
        const int64_t n = file.Read(sig + got, sizeof sig - got);
        if (n < 0)
            return unreadable();
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    return got == sizeof sig && std::memcmp(sig, JwwSignature.data(), 8) == 0 ? TSignature::Jww
                                                                              : TSignature::NotJww;
}

bool IsJwwFile(const std::string& path) {
    return CheckJwwSignature(path) == TSignature::Jww;
}

TStatus LoadFromFile(TJwwData& doc, const std::string& path, TBlockCosts* blockCosts) {
    platform::TFile file;
    if (!file.OpenRead(path)) {
        doc.Clear();
        if (blockCosts)
            *blockCosts = TBlockCosts();
        return TStatus::Failure(
            TPhrase(TMessage::OpenFailed, {SystemText(platform::LastErrorText())}),
            TLoadStage::NotStarted);
    }
    bool started = false;
    return ReadDecidingMarkers(doc, blockCosts, [&](auto use) {
        if (started && !file.Rewind())
            return false;
        started = true;
        ByteReader in(file);
        use(in);
        return true;
    });
}

TStatus LoadFromBytes(TJwwData& doc, const void* data, std::size_t size, TBlockCosts* blockCosts) {
    return ReadDecidingMarkers(doc, blockCosts, [&](auto use) {
        ByteReader in(data, size);
        use(in);
        return true;
    });
}

TStatus SaveToBytes(const TJwwData& doc, std::vector<unsigned char>& out, int32_t version) {
    try {
        ByteWriter w;
        TStatus status = WriteJww(w, doc, version);
        if (!status)
            return status;
        std::vector<unsigned char>& bytes = w.Bytes();
        ByteReader back(bytes.data(), bytes.size());
        CheckMarkersReadBack(w.Markers, int64_t(bytes.size()), back);
        out = std::move(bytes);
        return status;
    } catch (const TJwwWriteError& e) {
        return TStatus::Failure(e.Why);
    } catch (const std::bad_alloc&) {
        return TStatus::NoMemory();
    }
}

TStatus SaveToTemporary(const TJwwData& doc, platform::TAtomicFile& out, const std::string& path,
                        int32_t version) {
    // The new file takes the permission bits of the file it replaces, or the
    // usual ones for a new file; the temporary file is removed on any failure.
    if (!out.Create(path, true))
        return SaveStepFailure(out);
    try {
        ByteWriter w(out.File());
        TStatus written = WriteJww(w, doc, version);
        if (!written) {
            out.Discard();
            return written;
        }
        w.Finish();
        if (w.Markers.ShiftJis > 0) {
            if (!out.File().Rewind())
                throw TJwwWriteError(
                    TPhrase(TMessage::WriteReadBack, {SystemText(platform::LastErrorText())}));
            ByteReader back(out.File());
            CheckMarkersReadBack(w.Markers, w.Offset(), back);
        }
    } catch (const TJwwWriteError& e) {
        out.Discard();
        return TStatus::Failure(e.Why);
    } catch (const std::bad_alloc&) {
        out.Discard();
        return TStatus::NoMemory();
    }
    // A file that replaces another reaches the disk before it is put in
    // place, so that a crash cannot leave an empty file where the old one was.
    if (!out.Complete(out.Replaces()))
        return SaveStepFailure(out);
    return TStatus::Success();
}

TStatus SaveToFile(const TJwwData& doc, const std::string& path, int32_t version) {
    platform::TAtomicFile out;
    TStatus saved = SaveToTemporary(doc, out, path, version);
    if (!saved)
        return saved;
    if (!out.Commit(false))
        return SaveStepFailure(out);
    return TStatus::Success();
}

} // namespace vellimor
