// The writer into a file: full buffers go to the file as the next bytes
// need room, and the file holds every byte in order; a write that fails
// there is reported.
#include <gtest/gtest.h>

#include <vector>

#include "jww/bytestream.h"
#include "platform/file.h"
#include "platform/filestatus.h"
#include "support/testsupport.h"

namespace vellimor {
namespace {

using namespace vellimor::test;

// About 3 MB in pieces of changing size, some larger than the buffer.
std::vector<unsigned char> Pattern() {
    std::vector<unsigned char> bytes;
    for (std::size_t piece = 1; bytes.size() < 3'000'000; piece = piece * 7 % 400'009 + 1)
        for (std::size_t i = 0; i < piece; ++i)
            bytes.push_back(static_cast<unsigned char>((bytes.size() * 131) >> 3));
    return bytes;
}

void WritePieces(ByteWriter& w, const std::vector<unsigned char>& bytes) {
    for (std::size_t at = 0, piece = 1; at < bytes.size(); piece = piece * 7 % 400'009 + 1) {
        const std::size_t n = std::min(piece, bytes.size() - at);
        w.Write(bytes.data() + at, n);
        at += n;
    }
}

TEST(ByteWriter, FileGetsEveryByteInOrder) {
    TempDir dir;
    const std::string path = (dir / "out.bin").string();
    const std::vector<unsigned char> bytes = Pattern();
    {
        platform::TFile file;
        ASSERT_TRUE(file.CreateNew(path, platform::NewFileMode()));
        ByteWriter w(file);
        WritePieces(w, bytes);
        EXPECT_EQ(w.Offset(), int64_t(bytes.size()));
        w.Flush();
        ASSERT_TRUE(file.Close());
    }
    EXPECT_TRUE(ReadFileBytes(path) == bytes);
}

TEST(ByteWriter, FailedWriteOfAFullBufferIsReported) {
    VELLIMOR_SKIP_ON_WINDOWS("no file-size limit");
    TempDir dir;
    const std::string path = (dir / "out.bin").string();
    TFileSizeLimit limit(600'000);
    platform::TFile file;
    ASSERT_TRUE(file.CreateNew(path, platform::NewFileMode()));
    ByteWriter w(file);
    EXPECT_THROW(
        {
            WritePieces(w, Pattern());
            w.Flush();
        },
        TJwwWriteError);
}

} // namespace
} // namespace vellimor
