// Runs the real jwwtool binary on real files.

#include <gtest/gtest.h>

#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "support/drawings.h"
#include "support/testsupport.h"

using namespace vellimor;
using namespace vellimor::test;

namespace {

std::string Tool() {
    return ProgramPath("jwwtool").string();
}

std::string MakeFixture(const TempDir& dir) {
    TJwwData doc;
    MakeDrawing(doc, 600);
    AddOneOfEach(doc);
    std::string path = (dir / "fixture 図面.jww").string();
    EXPECT_TRUE(SaveToFile(doc, path, 600));
    return path;
}

} // namespace

TEST(JwwTool, InfoDumpAndResave) {
    TempDir dir;
    std::string in = MakeFixture(dir);
    std::string out;
    ASSERT_EQ(RunProgram({Tool(), "info", in}, out), 0) << out;
    for (const char* field : {"\"loaded\":true", "\"version\":600", "\"paperSize\":3",
                              "\"texts\":1", "\"dimensions\":1", "\"memo\":\"memo\\r\\n\""})
        EXPECT_NE(out.find(field), std::string::npos) << field << " in " << out;

    ASSERT_EQ(RunProgram({Tool(), "dump", in}, out), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6);
    EXPECT_NE(out.find("\"text\":\"Hello 日本\""), std::string::npos) << out;

    std::string resaved = (dir / "resaved.jww").string();
    ASSERT_EQ(RunProgram({Tool(), "resave", in, resaved}, out), 0);
    EXPECT_EQ(ReadFileBytes(resaved), ReadFileBytes(in));
    ASSERT_EQ(RunProgram({Tool(), "resave", in, resaved, "--version", "300"}, out), 0);
    TJwwData back;
    ASSERT_TRUE(LoadFromFile(back, resaved));
    EXPECT_EQ(back.Header.Version, 300);
}

TEST(JwwTool, TrimPrintsWhatItDid) {
    TempDir dir;
    TJwwData doc;
    MakeDrawing(doc, 600, 4); // A4
    doc.AppendSen(Line(0, 0, 10, 10));
    doc.AppendSen(Line(500, 0, 600, 0));
    auto d = AddBlockDef(doc, 1, "B");
    DefAddLine(doc.BlockDefs[d], Line(0, 0, 1, 0));
    DefAddLine(doc.BlockDefs[d], Line(0, 1, 1, 1));
    doc.AppendBlock(Insert(1, 1000, 0));
    std::string in = (dir / "in.jww").string(), out = (dir / "out.jww").string();
    ASSERT_TRUE(SaveToFile(doc, in, 600));
    std::string text;
    ASSERT_EQ(RunProgram({Tool(), "trim", in, out}, text), 0);
    EXPECT_NE(text.find("3 entities, 2 copies from block inserts, 3 deleted, 1 kept"),
              std::string::npos)
        << text;
    TJwwData back;
    ASSERT_TRUE(LoadFromFile(back, out));
    EXPECT_EQ(back.LineCount(), 1);
    EXPECT_EQ(back.BlockDefCount(), 0);
}

// The settings a version-700 drawing keeps as texts: info shows them by name,
// trim keeps them; a text at their place that is not one of them goes.
TEST(JwwTool, InfoShowsTheSettingsTextsAndTrimKeepsThem) {
    TempDir dir;
    const std::string settings =
        "\"settings\":{\"Printer_Orientation\":\"0\",\"Printer_PaperSize\":\"0\","
        "\"Printer_D2dBMP\":\"0\",\"Printer_BmpZENTAI\":\"0\",\"View_Direct2d\":\"1\","
        "\"Draw_BmpTOUKA\":\"0\"}";
    for (const int32_t version : {700, 600}) {
        SCOPED_TRACE(version);
        TJwwData doc;
        MakeDrawing(doc, version); // A3
        doc.AppendSen(Line(0, 0, 10, 10));
        AddSettingsTexts(doc);
        doc.AppendMoji(Text(0, -1000, "View_Zoom = 2")); // with a length
        const std::string in = (dir / "in.jww").string(), out = (dir / "out.jww").string();
        ASSERT_TRUE(SaveToFile(doc, in, version));
        std::string text;
        ASSERT_EQ(RunProgram({Tool(), "info", in}, text), 0) << text;
        EXPECT_NE(text.find(version == 700 ? settings : "\"settings\":{}"), std::string::npos)
            << text;
        EXPECT_NE(text.find("\"texts\":7"), std::string::npos) << text;

        ASSERT_EQ(RunProgram({Tool(), "trim", in, out}, text), 0) << text;
        EXPECT_NE(text.find(version == 700
                                ? "8 entities, 0 copies from block inserts, 1 deleted, 7 kept"
                                : "8 entities, 0 copies from block inserts, 7 deleted, 1 kept"),
                  std::string::npos)
            << text;
        ASSERT_EQ(RunProgram({Tool(), "info", out}, text), 0) << text;
        EXPECT_NE(text.find(version == 700 ? settings : "\"settings\":{}"), std::string::npos)
            << text;
    }
}

TEST(JwwTool, ReportsWhereALoadStopped) {
    TempDir dir;
    auto bytes = ReadFileBytes(MakeFixture(dir));
    bytes.resize(bytes.size() - 40);
    std::string cut = (dir / "cut.jww").string();
    WriteFileBytes(cut, bytes);
    std::string out;
    EXPECT_EQ(RunProgram({Tool(), "info", cut}, out), 1);
    EXPECT_NE(out.find("\"loaded\":false"), std::string::npos);
    EXPECT_NE(out.find("cut off inside entity 6 of 6 at offset 0x"), std::string::npos) << out;
    // A damaged header is not resaved: there is nothing worth writing.
    WriteFileBytes(cut, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 500));
    EXPECT_EQ(RunProgram({Tool(), "resave", cut, (dir / "x.jww").string()}, out, true), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.jww"));
    EXPECT_EQ(RunProgram({Tool(), "bogus"}, out, true), 2);
}

TEST(JwwTool, UsageErrorsExitWithTwoInTheUsersLanguage) {
    VELLIMOR_SKIP_ON_WINDOWS("the language is set through the shell's LANG and LC_ALL");
    struct Case {
        const char* Args;
        const char* English;
        const char* Japanese;
    };
    const Case cases[] = {
        {"", "jwwtool: COMMAND is missing\n", "jwwtool: コマンド がありません\n"},
        {"inf a.jww", "unknown command 'inf'; did you mean 'info'?",
         "'inf' というコマンドはありません。'info' のことですか？"},
        {"info", "jwwtool: FILE is missing", "jwwtool: ファイル がありません"},
        {"trim a.jww", "jwwtool: OUT is missing", "jwwtool: 出力 がありません"},
        {"info a.jww b.jww", "too many arguments: b.jww", "引数が多すぎます: b.jww"},
        {"resave a.jww b.jww --version=3", "--version takes a number from 220 to 65535, not '3'",
         "--version には 220～65535 の数を指定してください（'3' は使えません）"},
        {"resave a.jww b.jww --verison 300", "did you mean '--version'?",
         "'--version' のことですか？"},
        {"resave a.jww b.jww --version", "option '--version' needs a value",
         "オプション '--version' には値が必要です"},
        // An empty value after "=" never takes the next argument.
        {"resave --version= a.jww b.jww", "jwwtool: option '--version' needs a value\n",
         "jwwtool: オプション '--version' には値が必要です\n"},
        {"--version= info a.jww", "jwwtool: option '--version' takes no value\n",
         "jwwtool: オプション '--version' は値を取りません\n"},
        {"render --trimmed= a.jww b.svg", "jwwtool: option '--trimmed' takes no value\n",
         "jwwtool: オプション '--trimmed' は値を取りません\n"},
    };
    for (const Case& c : cases) {
        for (bool japanese : {false, true}) {
            SCOPED_TRACE(std::string(c.Args) + (japanese ? " (ja)" : " (en)"));
            std::string out;
            const std::string env = japanese ? "LC_ALL= LANG=ja_JP.UTF-8 " : "LC_ALL=C ";
            EXPECT_EQ(RunCommand(env + ShellQuote(Tool()) + " " + c.Args + " 2>&1", out), 2);
            EXPECT_NE(out.find(japanese ? c.Japanese : c.English), std::string::npos) << out;
        }
    }
    std::string out;
    EXPECT_EQ(RunProgram({Tool(), "--version"}, out), 0);
    EXPECT_EQ(out.rfind("jwwtool ", 0), 0u) << out;
}

TEST(JwwTool, ShowsUnicodeTextsAndTheStringForm) {
    TempDir dir;
    TJwwData doc;
    MakeDrawing(doc, 700);
    UseUnicodeNames(doc);
    doc.AppendMoji(UnicodeTextRecord(0, 0, "平面図 A-1"));
    const std::string unicode = (dir / "unicode.jww").string();
    ASSERT_TRUE(SaveToFile(doc, unicode, 700));
    doc.Layers[1].Name = "L0-1"; // one Shift-JIS name among Unicode strings
    const std::string mixed = (dir / "mixed.jww").string();
    ASSERT_TRUE(SaveToFile(doc, mixed, 700));

    std::string out;
    ASSERT_EQ(RunProgram({Tool(), "info", unicode}, out), 0) << out;
    EXPECT_NE(out.find("\"stringForm\":\"Unicode\",\"memo\":\"memo\\r\\n\""), std::string::npos)
        << out;
    ASSERT_EQ(RunProgram({Tool(), "dump", unicode}, out), 0) << out;
    EXPECT_NE(out.find("\"font\":\"ＭＳ ゴシック\",\"text\":\"平面図 A-1\",\"form\":\"Unicode\""),
              std::string::npos)
        << out;
    ASSERT_EQ(RunProgram({Tool(), "info", mixed}, out), 0) << out;
    EXPECT_NE(out.find("\"stringForm\":\"mixed\""), std::string::npos) << out;
}
