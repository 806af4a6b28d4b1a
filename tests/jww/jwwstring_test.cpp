#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "jww/bytestream.h"
#include "jww/jwwstring.h"
#include "jww/objectstream.h"
#include "platform/platform.h"
#include "support/testsupport.h"

using namespace vellimor;

namespace {

std::vector<unsigned char> Written(const std::string& text) {
    ByteWriter w;
    WriteJwwString(w, text);
    return w.Bytes();
}

} // namespace

TEST(JwwString, ShortAndLongFormsRoundTrip) {
    struct Case {
        std::size_t Length;
        std::vector<unsigned char> Prefix;
    };
    const Case cases[] = {{0, {0x00}},
                          {254, {0xFE}},
                          {255, {0xFF, 0xFF, 0x00}},
                          {300, {0xFF, 0x2C, 0x01}},
                          {65535, {0xFF, 0xFF, 0xFF}}};
    for (const auto& c : cases) {
        std::string text(c.Length, '\0');
        for (std::size_t i = 0; i < c.Length; ++i)
            text[i] = char('a' + i % 26);
        auto bytes = Written(text);
        ASSERT_EQ(bytes.size(), c.Prefix.size() + c.Length) << c.Length;
        EXPECT_TRUE(std::equal(c.Prefix.begin(), c.Prefix.end(), bytes.begin())) << c.Length;
        EXPECT_EQ(std::string(bytes.begin() + long(c.Prefix.size()), bytes.end()), text);
        ByteReader in(bytes.data(), bytes.size());
        EXPECT_EQ(ReadJwwString(in), text);
        EXPECT_EQ(in.Remaining(), 0);
    }
}

TEST(JwwString, RefusesWhatItCannotHold) {
    ByteWriter w;
    EXPECT_THROW(WriteJwwString(w, std::string(65536, 'x')), TJwwWriteError);
}

TEST(JwwString, UnicodeFormIsRefusedWithItsReason) {
    const unsigned char empty[] = {0xFF, 0xFE, 0xFF, 0x00};
    ByteReader in(empty, sizeof empty);
    try {
        ReadJwwString(in);
        FAIL() << "the Unicode marker was read as a length";
    } catch (const TJwwReadError& e) {
        EXPECT_NE(std::string(e.what()).find("Unicode"), std::string::npos);
        EXPECT_EQ(e.Offset, 0);
    }
}

TEST(JwwString, LengthPastTheEndFails) {
    const unsigned char bytes[] = {0x05, 'a', 'b'};
    ByteReader in(bytes, sizeof bytes);
    EXPECT_THROW(ReadJwwString(in), TJwwReadError);
    // A failed reader stays failed.
    EXPECT_THROW(in.ReadUInt8(), TJwwReadError);
}

TEST(JwwString, NamesLoseControlCharactersOnReading) {
    const unsigned char bytes[] = {0x04, 'a', '\t', 'b', 0x82};
    ByteReader in(bytes, sizeof bytes);
    EXPECT_EQ(ReadJwwName(in), "ab");
}

TEST(CountField, SmallAndLargeCounts) {
    struct Case {
        uint32_t N;
        std::vector<unsigned char> Bytes;
    };
    const Case cases[] = {{0, {0x00, 0x00}},
                          {0xFFFE, {0xFE, 0xFF}},
                          {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
                          {70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}}};
    for (const auto& c : cases) {
        ByteWriter w;
        WriteCount(w, c.N);
        EXPECT_EQ(w.Bytes(), c.Bytes) << c.N;
        ByteReader in(w.Bytes().data(), w.Bytes().size());
        EXPECT_EQ(ReadCount(in), c.N);
    }
}

TEST(ClassRef, SmallAndLargeClassNumbers) {
    struct Case {
        int64_t Number;
        std::vector<unsigned char> Bytes;
    };
    const Case cases[] = {{1, {0x01, 0x80}},
                          {0x7FFE, {0xFE, 0xFF}},
                          {0x7FFF, {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80}},
                          {0x12345, {0xFF, 0x7F, 0x45, 0x23, 0x01, 0x80}}};
    for (const auto& c : cases) {
        ByteWriter w;
        WriteClassRef(w, c.Number);
        EXPECT_EQ(w.Bytes(), c.Bytes) << c.Number;
    }
}

TEST(ByteReader, FileAndSpanGiveTheSameValues) {
    std::vector<unsigned char> bytes(200000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + i / 256);
    vellimor::test::TempDir dir;
    const std::string path = (dir / "reader.bin").string();
    vellimor::test::WriteFileBytes(path, bytes);
    platform::TFile opened;
    ASSERT_TRUE(opened.OpenRead(path));
    ByteReader file(opened);
    ByteReader span(bytes.data(), bytes.size());
    // Reads that straddle the 64 KiB buffer boundary.
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(file.ReadUInt32(), span.ReadUInt32());
        ASSERT_EQ(std::bit_cast<uint64_t>(file.ReadReal()),
                  std::bit_cast<uint64_t>(span.ReadReal()))
            << i;
        unsigned char a[53], b[53];
        file.Read(a, sizeof a);
        span.Read(b, sizeof b);
        ASSERT_EQ(0, memcmp(a, b, sizeof a));
        ASSERT_EQ(file.Offset(), span.Offset());
    }
    file.Skip(std::size_t(file.Remaining() - 3));
    EXPECT_THROW(file.ReadUInt32(), TJwwReadError);
}
