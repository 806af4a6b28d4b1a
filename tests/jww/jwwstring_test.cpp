#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "jww/bytestream.h"
#include "jww/jwwstring.h"
#include "jww/objectstream.h"
#include "platform/file.h"
#include "support/testsupport.h"

using namespace vellimor;

namespace {

std::vector<unsigned char> Written(const TJwwText& text) {
    ByteWriter w;
    WriteJwwString(w, text);
    return w.Bytes();
}

std::vector<unsigned char> Cat(std::vector<unsigned char> a, const std::string& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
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
        auto bytes = Written(TJwwText(text));
        EXPECT_EQ(bytes, Cat(c.Prefix, text)) << c.Length;
        ByteReader in(bytes.data(), bytes.size());
        EXPECT_EQ(ReadJwwString(in), text);
        EXPECT_EQ(in.Remaining(), 0);
    }
}

TEST(JwwString, UnicodeLengthFormsRoundTrip) {
    struct Case {
        std::size_t Units;
        std::vector<unsigned char> Prefix;
    };
    const Case cases[] = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        std::u16string units(c.Units, u'\0');
        for (std::size_t i = 0; i < c.Units; ++i)
            units[i] = char16_t(0x3042 + i % 80); // hiragana, both bytes non-zero
        const TJwwText text = TJwwText::FromUnits(units);
        auto bytes = Written(text);
        EXPECT_EQ(bytes, Cat(c.Prefix, text.Bytes)) << c.Units;
        ByteReader in(bytes.data(), bytes.size());
        EXPECT_EQ(ReadJwwString(in), text) << c.Units;
        EXPECT_EQ(in.Remaining(), 0) << c.Units;
    }
    // A 16-bit length of 0xFFFE after the marker is a length, not a second marker.
    std::vector<unsigned char> bytes = {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF};
    bytes.resize(bytes.size() + 2 * 0xFFFE, 'a');
    ByteReader in(bytes.data(), bytes.size());
    EXPECT_EQ(ReadJwwString(in).UnitCount(), 0xFFFEu);
}

TEST(JwwString, RefusesWhatItCannotHold) {
    ByteWriter w;
    EXPECT_THROW(WriteJwwString(w, TJwwText(std::string(65536, 'x'))), TJwwWriteError);
    EXPECT_THROW(WriteJwwString(w, TJwwText("odd", TTextForm::Unicode)), TJwwWriteError);
}

TEST(JwwString, TheMarkerIsALengthOnlyWhereTheReaderSaysAndTheTextFits) {
    // 255, 0xFFFE and 'a's: the marker and 0x61 code units, or 65534 bytes.
    struct Case {
        std::size_t Following;
        bool AsShiftJis;
        bool ReadAsShiftJis;
        int64_t Ambiguous;
    };
    const Case cases[] = {
        {65534, false, false, 1},
        {65534, true, true, 1},
        {65533, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Following);
        std::vector<unsigned char> bytes = {0xFF, 0xFE, 0xFF};
        bytes.resize(3 + c.Following, 'a');
        ByteReader in(bytes.data(), bytes.size());
        in.Markers.AsShiftJis = c.AsShiftJis;
        const TJwwText s = ReadJwwString(in);
        EXPECT_EQ(s.IsUnicode(), !c.ReadAsShiftJis);
        EXPECT_EQ(s.Bytes.size(), c.ReadAsShiftJis ? 65534u : 2 * 0x61u);
        EXPECT_EQ(in.Markers.Ambiguous, c.Ambiguous);
    }
    // Written in the one form the format has for it, and counted.
    ByteWriter w;
    WriteJwwString(w, TJwwText(std::string(65534, 'a')));
    EXPECT_EQ(w.Markers.ShiftJis, 1);
    EXPECT_EQ(w.Markers.LastUnicodeEnd, -1);
    WriteJwwString(w, TJwwText::FromUnits(u"x"));
    EXPECT_EQ(w.Markers.LastUnicodeEnd, 3 + 65534 + 3);
    EXPECT_EQ(std::vector<unsigned char>(w.Bytes().begin(), w.Bytes().begin() + 4),
              (std::vector<unsigned char>{0xFF, 0xFE, 0xFF, 'a'}));
}

TEST(JwwString, CutOffUnicodeStringsFailAtTheirOffset) {
    struct Case {
        const char* What;
        std::vector<unsigned char> Bytes;
        int64_t Offset;
    };
    const Case cases[] = {
        {"inside the marker", {0x01, 0xFF, 0xFE}, 2},
        {"inside the length", {0x01, 0xFF, 0xFE, 0xFF, 0xFF, 0x05}, 5},
        {"inside the code units", {0x01, 0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 'b', 0, 'c'}, 5},
        {"more units than the file holds",
         {0x01, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0},
         11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ByteReader in(c.Bytes.data(), c.Bytes.size());
        in.ReadUInt8();
        try {
            ReadJwwString(in);
            ADD_FAILURE() << "read past the end";
        } catch (const TJwwReadError& e) {
            EXPECT_TRUE(e.CutOff);
            EXPECT_EQ(e.Offset, c.Offset);
        }
        // The reader stays failed, as after any cut-off read.
        EXPECT_THROW(in.ReadUInt8(), TJwwReadError);
    }
}

TEST(JwwString, UnicodeNamesLoseControlUnitsAndKeepLoneSurrogates) {
    const std::u16string units = {u'a', u'\t', u'b', 0x1F, 0xD800, u'c', 0xDC00};
    auto bytes = Written(TJwwText::FromUnits(units));
    ByteReader in(bytes.data(), bytes.size());
    const std::u16string kept = {u'a', u'b', 0xD800, u'c', 0xDC00};
    EXPECT_EQ(ReadJwwName(in), TJwwText::FromUnits(kept));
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
