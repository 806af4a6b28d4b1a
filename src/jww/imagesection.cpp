// The image section of the object stream. Image bytes are streamed through a
// 2048-byte buffer in both directions and never held in memory as a whole;
// nothing is decompressed.

#include <algorithm>

#include "document/jwwdata.h"
#include "jww/bytestream.h"
#include "jww/jwwstring.h"
#include "jww/objectsections.h"
#include "jww/saveplan.h"
#include "platform/file.h"
#include "platform/folder.h"

namespace vellimor {

namespace {
constexpr std::size_t ImageBlock = 2048;
} // namespace

void ReadImageSection(ByteReader& in, TJwwData& doc) {
    TBindImageStore& store = doc.ImageStore();
    doc.BoundImages.clear();
    int32_t m = in.ReadInt32();
    if (m <= 0)
        return;
    unsigned char block[ImageBlock];
    for (int32_t i = 0; i < m; ++i) {
        TBindImageType& entry = doc.BoundImages.emplace_back();
        entry.Name = ReadJwwName(in);
        entry.Size = in.ReadInt32();
        if (entry.Size <= 0)
            continue;
        std::size_t left = std::size_t(entry.Size);
        // A nameless image can never be referred to, so it is never written
        // back: its bytes are skipped. Every other image gets a work file of
        // its own; one that cannot be made or written leaves WorkFile empty
        // (AllImagesKept) while the stream stays readable.
        const std::string path = entry.Name.IsEmpty() ? std::string() : store.NewWorkFile();
        if (path.empty()) {
            in.Skip(left);
            continue;
        }
        platform::TFile file;
        bool ok = platform::RemoveFile(path) && file.CreateNew(path, 0600);
        bool cutOff = false;
        while (left > 0 && !cutOff) {
            std::size_t want = std::min(left, ImageBlock);
            std::size_t got = in.ReadSome(block, want);
            if (ok && got > 0 && !file.WriteAll(block, got))
                ok = false;
            left -= got;
            cutOff = got < want;
        }
        if (!file.Close())
            ok = false;
        if (ok)
            entry.WorkFile = path;
        else
            platform::RemoveFile(path);
        // The drawing ends inside the image: the bytes that were there stay
        // in the work file, and the load fails.
        if (cutOff)
            in.Skip(1);
    }
}

void WriteImageSection(ByteWriter& out, const TJwwData& doc, const TSavePlan& plan) {
    int32_t count = 0;
    for (bool w : plan.ImageWritten)
        count += w ? 1 : 0;
    out.WriteInt32(count);
    unsigned char block[ImageBlock];
    for (std::size_t i = 0; i < doc.BoundImages.size(); ++i) {
        if (!plan.ImageWritten[i])
            continue;
        const TBindImageType& e = doc.BoundImages[i];
        WriteJwwString(out, e.Name);
        const std::string& path = e.WorkFile;
        if (path.empty())
            throw TJwwWriteError(TPhrase(TMessage::WriteImageNotKept, {std::to_string(i + 1)}));
        platform::TFile file;
        const int64_t size = file.OpenRead(path) ? file.Size() : -1;
        if (size < 0 || size > INT32_MAX)
            throw TJwwWriteError(TPhrase(TMessage::WriteImageUnreadable, {path}));
        out.WriteInt32(int32_t(size));
        int64_t left = size;
        while (left > 0) {
            const int64_t got = file.Read(block, std::size_t(std::min<int64_t>(left, ImageBlock)));
            if (got <= 0)
                throw TJwwWriteError(TPhrase(TMessage::WriteImageShort, {path}));
            out.Write(block, std::size_t(got));
            left -= got;
        }
    }
}

} // namespace vellimor
