// The bytes 255, 0xFE, 0xFF at the start of a string: the Unicode marker, or
// the length of a Shift-JIS text of 65534 bytes. Each drawing loads as what
// it is, keeps every entity and is saved back exactly; a save that would read
// back as another drawing is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "support/drawings.h"
#include "support/testsupport.h"

namespace vellimor {
namespace {

using namespace vellimor::test;

// A version-600 drawing of one entity of each kind and a placed block.
std::vector<unsigned char> ShiftJisDrawing() {
    TJwwData doc;
    MakeDrawing(doc, 600);
    AddOneOfEach(doc);
    DefAddLine(doc.BlockDefs[AddBlockDef(doc, 1, "block")], Line(0, 0, 10, 0));
    doc.AppendBlock(Insert(1, 20, 20));
    return Saved(doc);
}

// A version-700 drawing with every name and a text in the Unicode form.
std::vector<unsigned char> UnicodeDrawing() {
    TJwwData doc;
    MakeDrawing(doc, 700);
    AddOneOfEach(doc);
    doc.AppendMoji(UnicodeTextRecord(-50, 20, "平面図"));
    UseUnicodeNames(doc);
    return Saved(doc);
}

struct TBase {
    std::string Name;
    std::vector<unsigned char> Bytes;
    bool Unicode;
};

// Our own drawings, and the real ones of the corpus when it is there.
std::vector<TBase> Bases() {
    std::vector<TBase> bases = {{"Shift-JIS drawing", ShiftJisDrawing(), false},
                                {"Unicode drawing", UnicodeDrawing(), true}};
    if (!CorpusDir().empty()) {
        bases.push_back({"ezjww-Test2.jww", ReadFileBytes(CorpusDir() / "ezjww-Test2.jww"), false});
        bases.push_back(
            {"ezjww-2blocks.jww", ReadFileBytes(CorpusDir() / "ezjww-2blocks.jww"), true});
    }
    return bases;
}

TEST(AmbiguousMarker, EveryMemoLoadsAsWhatItIsAndIsSavedBackExactly) {
    if (CorpusDir().empty())
        std::cout << "shared corpus folder not found: only our own drawings are tried\n";
    TempDir dir;
    for (const TBase& base : Bases()) {
        TJwwData original;
        ASSERT_TRUE(Ok(Loaded(original, base.Bytes))) << base.Name;
        const std::vector<unsigned char> originalSaved = Saved(original);
        std::vector<TMarkerMemo> memos = {UnicodeMemoOf65534Units()};
        if (!base.Unicode)
            memos = ShiftJisMemosOf65534Bytes();
        for (const TMarkerMemo& memo : memos) {
            SCOPED_TRACE(base.Name + ", memo " + memo.What);
            const std::string field = StringField(memo.Text);
            ASSERT_EQ(field.substr(0, 3), "\xFF\xFE\xFF");
            const std::string path = (dir / "in.jww").string();
            WriteFileBytes(path, WithMemoField(base.Bytes, field));

            TJwwData doc;
            EXPECT_TRUE(Ok(LoadFromFile(doc, path)));
            EXPECT_TRUE(doc.Header.Memo == memo.Text);
            EXPECT_EQ(doc.EntityCount(), original.EntityCount());
            EXPECT_EQ(doc.BlockDefs.size(), original.BlockDefs.size());
            EXPECT_EQ(doc.Layers[2].Name, original.Layers[2].Name);

            // Saved as the original is saved, with the memo in its place;
            // and what was saved loads as the same document again.
            const std::vector<unsigned char> expected = WithMemoField(originalSaved, field);
            const std::string out = (dir / "out.jww").string();
            EXPECT_TRUE(Ok(SaveToFile(doc, out, doc.Header.Version)));
            EXPECT_TRUE(std::filesystem::exists(out) && ReadFileBytes(out) == expected);
            std::filesystem::remove(out);
            TJwwData back;
            EXPECT_TRUE(Ok(Loaded(back, expected)));
            EXPECT_TRUE(back.Header.Memo == memo.Text);
            EXPECT_EQ(back.EntityCount(), original.EntityCount());
            EXPECT_TRUE(Saved(back) == expected);

            // Cut off near its end, a Shift-JIS drawing still reads with the
            // memo as its text: that reading comes further than the marker's.
            if (!base.Unicode) {
                const std::vector<unsigned char> whole = WithMemoField(base.Bytes, field);
                TJwwData cut;
                const TStatus s =
                    Loaded(cut, std::vector<unsigned char>(whole.begin(), whole.end() - 40));
                EXPECT_FALSE(s);
                EXPECT_GT(s.Offset, int64_t(whole.size()) - 1000);
                EXPECT_TRUE(cut.Header.Memo == memo.Text);
            }
        }
    }
}

TEST(AmbiguousMarker, NamesOf65534BytesAndLateUnicodeNamesComeBackAsTheyWere) {
    struct Case {
        const char* What;
        void (*Change)(TJwwData&);
    };
    const Case cases[] = {
        {"a layer name",
         [](TJwwData& doc) { doc.Layers[17].Name = TJwwText(std::string(65534, 'L')); }},
        {"a block name in the object stream",
         [](TJwwData& doc) { doc.BlockDefs[0].Name = TJwwText(std::string(65534, 'B')); }},
        // A Unicode marker with fewer than 65534 bytes after it is a marker
        // in either reading.
        {"a Shift-JIS memo and a Unicode block name after it",
         [](TJwwData& doc) {
             doc.Header.Memo = TJwwText(std::string(65534, 'm'));
             doc.BlockDefs[0].Name = UnicodeText("ブロック");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TJwwData doc;
        MakeDrawing(doc, 700);
        AddOneOfEach(doc);
        DefAddLine(doc.BlockDefs[AddBlockDef(doc, 1, "block")], Line(0, 0, 10, 0));
        doc.AppendBlock(Insert(1, 20, 20));
        c.Change(doc);
        const std::vector<unsigned char> first = Saved(doc);
        TJwwData back;
        ASSERT_TRUE(Ok(Loaded(back, first)));
        EXPECT_TRUE(back.Header.Memo == doc.Header.Memo);
        EXPECT_TRUE(back.Layers[17].Name == doc.Layers[17].Name);
        ASSERT_EQ(back.BlockDefs.size(), 1u);
        EXPECT_TRUE(back.BlockDefs[0].Name == doc.BlockDefs[0].Name);
        EXPECT_EQ(back.EntityCount(), doc.EntityCount());
        EXPECT_TRUE(Saved(back) == first);
    }
}

// A drawing that neither reading reads to its last byte keeps the first
// reading's answer: a cut-off Unicode drawing fails where its text is cut.
TEST(AmbiguousMarker, ABrokenUnicodeDrawingFailsWhereTheMarkerReadingFails) {
    TJwwData doc;
    MakeDrawing(doc, 700);
    UseUnicodeNames(doc);
    doc.Header.Memo = UnicodeMemoOf65534Units().Text;
    doc.AppendSen(Line(0, 0, 10, 10));
    doc.AppendMoji(UnicodeTextRecord(0, 0, "Unicode 本文"));
    const std::vector<unsigned char> bytes = Saved(doc);
    const std::string units = UnicodeText("Unicode 本文").Bytes;
    const std::vector<unsigned char> text(units.begin(), units.end());
    const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    ASSERT_NE(at, bytes.end());
    const long offset = at - bytes.begin();

    TJwwData cut;
    const TStatus s = Loaded(cut, std::vector<unsigned char>(bytes.begin(), at + 3));
    EXPECT_FALSE(s);
    EXPECT_EQ(s.Stage, TLoadStage::Entities);
    EXPECT_EQ(s.Offset, offset);
    EXPECT_NE(s.Message.find("cut off inside entity 2 of 2"), std::string::npos) << s.Message;
    EXPECT_TRUE(cut.Header.Memo == doc.Header.Memo);
    EXPECT_EQ(cut.Lines().size(), 1u);

    // Bytes after the end of the drawing do not change what it is.
    std::vector<unsigned char> longer = bytes;
    longer.insert(longer.end(), 100, 0);
    TJwwData trailing;
    ASSERT_TRUE(Ok(Loaded(trailing, longer)));
    EXPECT_EQ(trailing.TextForm(), TTextForm::Unicode);
    EXPECT_EQ(trailing.EntityCount(), 2);
}

// A save is refused when the file would not read back as the drawing that
// was saved: its 65534-byte Shift-JIS text would be read as a Unicode marker.
TEST(AmbiguousMarker, ASaveThatWouldReadBackAsAnotherDrawingIsRefused) {
    // A drawing whose memo holds a copy of what follows it, made so that the
    // marker reading reads it to the last byte too: an empty Unicode memo,
    // the copy of the header up to the layer names, and a layer name that
    // reaches exactly to the second layer name of the real header.
    TJwwData adversarial;
    MakeDrawing(adversarial, 600);
    AddOneOfEach(adversarial);
    adversarial.Header.Memo = "";
    const std::vector<unsigned char> plain = Saved(adversarial);
    const std::size_t fixed = 8 + 16 * 148 + 56 + 20 + 4 + 4 + 72; // block 2 before its names
    const std::size_t firstName = 1 + plain.at(13 + fixed);        // its field
    std::string memo(1, '\0');
    memo.append(plain.begin() + 13, plain.begin() + 13 + long(fixed));
    const std::size_t swallowed = 65534 - memo.size() - 3 + fixed + firstName;
    ASSERT_LT(swallowed, 65534u);
    memo += "\xFF" + std::string(1, char(swallowed & 0xFF)) + char(swallowed >> 8);
    memo.resize(65534, 'x');
    adversarial.Header.Memo = TJwwText(memo);

    // A Unicode name whose marker has 65534 bytes after it, in a drawing
    // with a 65534-byte Shift-JIS text.
    TJwwData mixed;
    MakeDrawing(mixed, 700);
    mixed.Layers[1].Name = UnicodeText("壁");
    mixed.Header.Memo = TJwwText(std::string(65534, 'm'));
    mixed.LayerGroups[3].Name = TJwwText(std::string(65534, 'g'));

    TempDir dir;
    const std::string path = (dir / "kept.jww").string();
    const std::pair<const TJwwData*, const char*> refusals[] = {
        {&adversarial, "a Shift-JIS text of 65534 bytes would read back as a Unicode text"},
        {&mixed, "a Unicode text would read back as a Shift-JIS text of 65534 bytes"},
    };
    for (const auto& [doc, why] : refusals) {
        std::vector<unsigned char> out;
        const TStatus s = SaveToBytes(*doc, out, doc->Header.Version);
        EXPECT_FALSE(s);
        EXPECT_EQ(s.Message, why);
        EXPECT_TRUE(out.empty());
        WriteFileBytes(path, plain);
        EXPECT_EQ(SaveToFile(*doc, path, doc->Header.Version).Message, why);
        EXPECT_TRUE(ReadFileBytes(path) == plain);
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"kept.jww"});
    }

    // What the refusal prevents: those bytes read to the end as the marker.
    std::vector<unsigned char> bytes(plain.begin(), plain.begin() + 12);
    const std::string field = StringField(adversarial.Header.Memo);
    bytes.insert(bytes.end(), field.begin(), field.end());
    bytes.insert(bytes.end(), plain.begin() + 13, plain.end());
    TJwwData misread;
    ASSERT_TRUE(Ok(Loaded(misread, bytes)));
    EXPECT_EQ(misread.Header.Memo, UnicodeText(""));
    EXPECT_EQ(misread.EntityCount(), adversarial.EntityCount());
}

} // namespace
} // namespace vellimor
