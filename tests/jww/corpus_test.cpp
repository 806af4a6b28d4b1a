#include <algorithm>
// Real drawings saved by Jw_cad: every one, Shift-JIS or Unicode, loads and
// resaves under its own version exactly, except for the header values the
// writer is known to substitute (in the drawing's own string form).

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>

#include "blocks/blocktree.h"
#include "document/jwwdata.h"
#include "jww/bytestream.h"
#include "jww/jwwfile.h"
#include "jww/jwwstring.h"
#include "jww/saveplan.h"
#include "support/testsupport.h"
#include "text/textrules.h"

using namespace vellimor;
using namespace vellimor::test;

namespace {

// Builds the header a faithful writer produces from an input header, walking
// the input's layout on its own: bytes are copied, except where the writer
// substitutes a value. Also counts the substitutions that changed a byte.
class ExpectedHeader {
  public:
    ExpectedHeader(const std::vector<unsigned char>& file) : In(file.data(), file.size()) {}

    std::vector<unsigned char> Build(std::map<std::string, int>& changes) {
        Changes = &changes;
        Copy(8);
        int32_t v = In.ReadInt32();
        Out.WriteInt32(v);
        CopyString();
        Copy(8 + 16 * 148);
        Zero(14, "reserved words");
        Copy(20);
        Zero(1, "reserved word");
        int32_t w = In.ReadInt32();
        Int(v <= 420 && w < -101 ? -101 : w, w, "MaxLineWidth");
        Copy(72);
        for (int i = 0; i < 272; ++i)
            Name(CleanText(ReadJwwName(In)), "layer names");
        Copy(v >= 300 ? 44 : 28);
        Copy(52 + (v >= 231 ? 280 : 96));
        Copy(660);
        int32_t word = In.ReadInt32();
        int32_t units = word % 10, tens = word / 10;
        Int(v < 600 ? units : (tens > 0 ? units + 10 * tens : units + 10), word, "print word");
        Copy((v >= 223 ? 60 : 0) + (v >= 225 ? 32 : 0) + (v >= 230 ? 8 : 0));
        if (v >= 420)
            Sxf();
        Copy(380);
        HeaderEnd = In.Offset();
        return Out.Bytes();
    }

    int64_t HeaderEnd = 0;

  private:
    void Copy(std::size_t n) {
        std::vector<unsigned char> b(n);
        In.Read(b.data(), n);
        Out.Write(b.data(), n);
    }
    void CopyString() {
        const TJwwText memo = ReadJwwString(In);
        Form = memo.Form;
        WriteJwwString(Out, memo);
    }
    TJwwText Substitute(const std::string& name) const { return TJwwText::Ascii(name, Form); }
    void Note(bool changed, const char* what) {
        if (changed)
            ++(*Changes)[what];
    }
    void Zero(int words, const char* what) {
        for (int i = 0; i < words; ++i) {
            Note(In.ReadInt32() != 0, what);
            Out.WriteInt32(0);
        }
    }
    void Int(int32_t written, int32_t read, const char* what) {
        Note(written != read, what);
        Out.WriteInt32(written);
    }
    void Name(const TJwwText& written, const char* what, const TJwwText* read = nullptr) {
        Note(read && *read != written, what);
        WriteJwwString(Out, written);
    }
    void Sxf() {
        std::vector<int32_t> colour(257);
        for (int i = 0; i < 257; ++i) {
            colour[i] = In.ReadInt32();
            Out.WriteInt32(colour[i]);
            Copy(4);
        }
        for (int i = 0; i < 257; ++i) {
            TJwwText raw = ReadJwwString(In);
            TJwwText name = CleanText(DropControlChars(raw));
            if (DeleteSpaces(name).IsEmpty())
                name = Substitute("Color_" + std::to_string(i));
            Name(name, "ColorsEx names", &raw);
            int32_t print = In.ReadInt32();
            Int(i <= 16 ? print : colour[i], print, "ColorsEx printer colours");
            Copy(12);
        }
        // The line types' first table depends on the segment counts of the
        // second: read both, then write.
        struct LType {
            int32_t F[4];
            TJwwText Name;
            int32_t Segments;
            unsigned char Pitches[80];
        } t[33];
        for (auto& e : t)
            for (auto& f : e.F)
                f = In.ReadInt32();
        for (auto& e : t) {
            e.Name = ReadJwwString(In);
            e.Segments = In.ReadInt32();
            In.Read(e.Pitches, 80);
        }
        auto replaced = [&](int i) {
            int s = t[i].Segments;
            return i >= 17 && s != 2 && s != 4 && s != 6 && s != 8;
        };
        for (int i = 0; i < 33; ++i) {
            const int32_t rep[4] = {int32_t(0xC3C3C3C3u), 8, 1, 8};
            for (int k = 0; k < 4; ++k) {
                int32_t f = replaced(i) ? rep[k] : (k == 0 && t[i].F[0] == 0 ? -1 : t[i].F[k]);
                Int(f, t[i].F[k], "LineTypesEx replaced entries");
            }
        }
        for (int i = 0; i < 33; ++i) {
            TJwwText name = CleanText(DropControlChars(t[i].Name));
            if (replaced(i) || DeleteSpaces(name).IsEmpty())
                name = Substitute("LType_" + std::to_string(i));
            Name(name, "LineTypesEx names", &t[i].Name);
            if (replaced(i)) {
                Int(2, t[i].Segments, "LineTypesEx replaced entries");
                unsigned char p[80] = {};
                ByteWriter::PutReal(p, 1.0);
                ByteWriter::PutReal(p + 8, 1.0);
                Note(std::memcmp(p, t[i].Pitches, 80) != 0, "LineTypesEx replaced entries");
                Out.Write(p, 80);
            } else {
                Out.WriteInt32(t[i].Segments);
                Out.Write(t[i].Pitches, 80);
            }
        }
    }

    ByteReader In;
    ByteWriter Out;
    TTextForm Form = TTextForm::ShiftJis;
    std::map<std::string, int>* Changes = nullptr;
};

bool UsesUnicodeStrings(const std::vector<unsigned char>& file) {
    return file.size() > 14 && file[12] == 0xFF && file[13] == 0xFE && file[14] == 0xFF;
}

} // namespace

TEST(Corpus, ResavedDrawingsDifferOnlyByKnownSubstitutions) {
    VELLIMOR_REQUIRE_CORPUS();
    auto files = CorpusFiles();
    ASSERT_FALSE(files.empty());
    TempDir dir;
    int shiftJis = 0, unicode = 0;
    for (const auto& path : files) {
        SCOPED_TRACE(path.filename().string());
        auto input = ReadFileBytes(path);
        TBindImageStore store;
        ASSERT_TRUE(store.CreateWorkFolder());
        TJwwData doc(store);
        const TStatus loaded = LoadFromFile(doc, path.string());
        ASSERT_TRUE(Ok(loaded));
        const bool isUnicode = UsesUnicodeStrings(input);
        ++(isUnicode ? unicode : shiftJis);
        EXPECT_EQ(doc.TextForm(), isUnicode ? TTextForm::Unicode : TTextForm::ShiftJis);
        const std::string out = (dir / "out.jww").string();
        ASSERT_TRUE(Ok(SaveToFile(doc, out, doc.Header.Version)));
        auto output = ReadFileBytes(out);

        std::map<std::string, int> changes;
        ExpectedHeader oracle(input);
        auto expected = oracle.Build(changes);
        expected.insert(expected.end(), input.begin() + oracle.HeaderEnd, input.end());
        ASSERT_EQ(output.size(), expected.size());
        std::size_t firstDiff = 0;
        while (firstDiff < output.size() && output[firstDiff] == expected[firstDiff])
            ++firstDiff;
        EXPECT_EQ(firstDiff, output.size())
            << "output differs from the expectation at byte " << firstDiff;
        std::string summary;
        for (const auto& [what, n] : changes)
            summary += " " + what + ":" + std::to_string(n);
        std::printf("  %s: %zu -> %zu bytes;%s\n", path.filename().string().c_str(), input.size(),
                    output.size(), summary.c_str());
        // What was saved loads again with the same content.
        TJwwData again(store);
        ASSERT_TRUE(Ok(LoadFromFile(again, out)));
        EXPECT_EQ(again.ObjectCount(), doc.ObjectCount());
        const TSavePlan plan = PlanSave(doc);
        EXPECT_EQ(again.BlockDefCount(), std::count(plan.DefWritten.begin(), plan.DefWritten.end(), true));
    }
    EXPECT_GT(shiftJis, 0);
    EXPECT_EQ(unicode, 5);
}

TEST(Corpus, CountsOfTheBlockDrawing) {
    VELLIMOR_REQUIRE_CORPUS();
    TJwwData doc;
    auto path = CorpusDir() / "jdu-sample.jww";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "jdu-sample.jww not in the corpus";
    ASSERT_TRUE(Ok(LoadFromFile(doc, path.string())));
    EXPECT_EQ(doc.Header.Version, 700);
    EXPECT_EQ(doc.LineCount(), 2265);
    EXPECT_EQ(doc.InsertCount(), 54);
    EXPECT_EQ(doc.BlockDefCount(), 20);
    int64_t inDefs = 0;
    for (const auto& d : doc.BlockDefs)
        inDefs += d.EntityCount();
    EXPECT_EQ(inDefs, 1481);
    std::vector<TEntJwwBlockTree> tree;
    ASSERT_TRUE(Ok(BuildBlockTree(doc, tree)));
    EXPECT_EQ(tree.size(), 55u); // one nested insert
    EXPECT_TRUE(doc.BoundImages.empty());
}
