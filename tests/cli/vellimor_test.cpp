#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "batch/jwwfixtures.h"
#include "cli/process.h"
#include "document/jwwdata.h"
#include "jww/jwwfile.h"
#include "platform/folder.h"
#include "platform/names.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::Names;
using test::ReadFileBytes;
using test::RunVellimor;
using test::TChildOptions;
using test::TempDir;
using test::TRunResult;
using test::TVellimorProcess;
using test::WriteFileBytes;

// The UTF-8 text of a path with the system's separators, as the program
// writes it.
std::string S(const fs::path& p) {
    return p.lexically_normal().string();
}

std::vector<unsigned char> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Every output line, or only the log lines (without the indented detail
// lines under the entries).
std::vector<std::string> Lines(const std::string& text, bool withDetails = false) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        if (withDetails || text.compare(start, 2, "  ") != 0)
            lines.push_back(text.substr(start, nl - start));
    return lines;
}

bool LoadsCleanly(const fs::path& p) {
    TJwwData doc;
    return bool(LoadFromFile(doc, S(p)));
}

bool Contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

struct TCliFixture : ::testing::Test {
    TempDir Dir;
    void SetUp() override {
        for (const char* d : {"in", "out", "old"})
            fs::create_directory(Dir / d);
    }
    fs::path In(const std::string& name) const { return Dir / "in" / test::U8(name); }
    // Starts a run into out/ on n copies of drawing in in/, held at its
    // hold.first-th save until hold.second stop signals have come (0: for
    // good).
    std::unique_ptr<TVellimorProcess> StartOnCopies(const fs::path& drawing, int n,
                                                    std::vector<std::string> args,
                                                    std::pair<int, int> hold) const {
        for (int i = 0; i < n; ++i)
            test::CopyDrawing(drawing, In("p" + std::to_string(i) + ".jww"));
        TChildOptions o;
        o.WorkDir = S(Dir.Path());
        test::HoldAtSave(o, hold.first, hold.second, Held());
        args.insert(args.end(), {"--dest-folder", "out", "in"});
        return std::make_unique<TVellimorProcess>(args, o);
    }
    std::string Held() const { return S(Dir / "held"); }
    TRunResult Vellimor(std::vector<std::string> args, TChildOptions o = {}) const {
        if (o.WorkDir.empty())
            o.WorkDir = S(Dir.Path());
        return RunVellimor(args, o);
    }
};

TEST_F(TCliFixture, HelpVersionAndUsageErrors) {
    TRunResult help = Vellimor({"--help"});
    EXPECT_EQ(help.Status, 0);
    for (const char* option : {"--dest-mode", "--dest-folder", "--on-existing", "--move-folder",
                               "--recursive", "--yes", "--version"})
        EXPECT_TRUE(Contains(help.Out, option)) << option;
    TRunResult version = Vellimor({"--version"});
    EXPECT_EQ(version.Status, 0);
    EXPECT_EQ(version.Out.rfind("vellimor ", 0), 0u);

    WriteFileBytes(In("a.jww"), Bytes("untouched"));
    const std::vector<std::vector<std::string>> wrong = {
        {"--frobnicate", "in"},
        {"--dest-mode", "sideways", "in"},
        {"--on-existing", "7", "in"},
        {"--dest-folder", "out", "in"}, // would convert in place: refused
        {"--move-folder", "old", "in"},
        {"in", "--dest-mode"},
    };
    for (const auto& args : wrong) {
        TRunResult r = Vellimor(args);
        EXPECT_EQ(r.Status, 2) << args[0];
        EXPECT_TRUE(Contains(r.Err, "vellimor: ")) << r.Err;
        EXPECT_EQ(r.Out, "");
    }
    EXPECT_EQ(ReadFileBytes(In("a.jww")), Bytes("untouched"));
}

TEST_F(TCliFixture, SettingsProblemsShowTheirMessageAndTouchNothing) {
    WriteFileBytes(In("a.jww"), Bytes("untouched"));
    struct Case {
        std::vector<std::string> Args;
        const char* Message;
    };
    const Case cases[] = {
        {{"out"}, "変換元ファイル名の指定を行って下さい。 [ファイル|フォルダ]"},
        {{"--dest-mode", "numbered", "in"},
         "変換先フォルダの入力・指定を行って下さい。 [--dest-folder]"},
        {{"--dest-mode=2", "--dest-folder=missing", "in"},
         "変換先フォルダが存在しません。確認を行って下さい。 [--dest-folder]"},
        {{"--on-existing", "move", "in"},
         "移動先フォルダの入力・指定を行って下さい。 [--move-folder]"},
        {{"--on-existing", "3", "--move-folder", "missing", "in"},
         "移動先フォルダが存在しません。確認を行って下さい。 [--move-folder]"},
        {{"--on-existing", "move", "--move-folder", "in/.", "in/a.jww"},
         "変換元ファイルの中に移動先フォルダと同じフォルダのファイルがあります。確認して下さい。"},
        {{"--dest-mode", "1", "--dest-folder", "out", "--on-existing", "move", "--move-folder",
          "old/../out/", "in"},
         "変換先フォルダと移動先フォルダを同じにしないで下さい。 [--move-folder]"},
        // Without a terminal the in-place overwrite needs --yes.
        {{"--on-existing", "overwrite", "in"},
         "変換元と変換先が同じで上書き指定となっており、\n変換元のファイルは上書変換されます。\n本"
         "当によ"
         "ろしいですか？"},
    };
    for (const Case& c : cases) {
        TRunResult r = Vellimor(c.Args);
        EXPECT_EQ(r.Status, 2) << c.Message;
        EXPECT_TRUE(Contains(r.Err, c.Message)) << r.Err;
        EXPECT_EQ(r.Out, "");
    }
    EXPECT_EQ(Names(Dir / "in"), std::vector<std::string>{"a.jww"});
    EXPECT_TRUE(Names(Dir / "out").empty());
    EXPECT_EQ(ReadFileBytes(In("a.jww")), Bytes("untouched"));
}

TEST_F(TCliFixture, SameFolderKeepsTheSourceAsBakAndWritesOverIt) {
    const fs::path src = In("図面 01.jww");
    test::CopyDrawing(test::SmallDrawing(), src);
    const std::vector<unsigned char> original = ReadFileBytes(src);
    TRunResult r = Vellimor({"in/図面 01.jww"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    std::vector<std::string> lines = Lines(r.Out);
    ASSERT_EQ(lines.size(), 4u) << r.Out;
    EXPECT_EQ(lines[0].rfind("変換開始：", 0), 0u);
    EXPECT_EQ(lines[1], S(src) + " → " + S(src) + "（以前のファイル：図面 01.BAK）");
    EXPECT_EQ(lines[2].rfind("変換終了：", 0), 0u);
    EXPECT_EQ(lines[3], "変換終了しました。(変換:1、欠落:0、未変換:0　／計:1)");
    EXPECT_EQ(ReadFileBytes(In("図面 01.BAK")), original);
    EXPECT_TRUE(LoadsCleanly(src));
    EXPECT_EQ(r.Out.find('\x1b'), std::string::npos) << "no colours on a pipe";
}

// Converting a folder twice is an everyday slip: the second run leaves the
// trimmed drawings and the backups that hold the originals alone.
TEST_F(TCliFixture, ASecondRunInPlaceLeavesTheDrawingAndItsBackupAlone) {
    test::CopyDrawing(test::SmallDrawing(), In("a.jww"));
    const std::vector<unsigned char> original = ReadFileBytes(In("a.jww"));
    TChildOptions japanese;
    japanese.Environment = {"LANG=ja_JP.UTF-8"};
    const std::vector<std::string> args = {"--report", "r.jsonl", "in"};
    const TRunResult first = Vellimor(args, japanese);
    EXPECT_EQ(first.Status, 0) << first.Err;
    EXPECT_EQ(Lines(first.Out).at(1),
              S(In("a.jww")) + " → " + S(In("a.jww")) + "（以前のファイル：a.BAK）");
    auto report = nlohmann::json::parse(test::ReadText(Dir / "r.jsonl"));
    EXPECT_EQ(report["previousFile"], S(In("a.BAK")));
    EXPECT_EQ(report["unchanged"], false);

    const test::TTree converted = test::TreeSnapshot(Dir / "in");
    const TRunResult second = Vellimor(args, japanese);
    EXPECT_EQ(second.Status, 0) << second.Err;
    EXPECT_EQ(Lines(second.Out).at(1), S(In("a.jww")) + " → " + S(In("a.jww")) + "（変更なし）");
    EXPECT_EQ(Lines(second.Out).back(), "変換終了しました。(変換:1、欠落:0、未変換:0　／計:1)");
    EXPECT_EQ(test::TreeSnapshot(Dir / "in"), converted);
    EXPECT_EQ(ReadFileBytes(In("a.BAK")), original);
    report = nlohmann::json::parse(test::ReadText(Dir / "r.jsonl"));
    EXPECT_EQ(report["unchanged"], true);
    EXPECT_TRUE(report["previousFile"].is_null());
    EXPECT_EQ(report["bytesOut"], report["bytesIn"]);
}

TEST_F(TCliFixture, NumberedModeNumbersRepeatedNames) {
    for (const char* path : {"a/plan.jww", "b/PLAN.JWW", "c/plan.jww", "d/X.JWW", "d/x.jww"}) {
        fs::create_directories((Dir / path).parent_path());
        test::CopyDrawing(test::SmallDrawing(), Dir / path);
    }
    // A file named twice is listed once; the folders bring their drawings.
    // Where names ignore case, d/X.JWW and d/x.jww are one file.
    TRunResult r = Vellimor({"--dest-mode", "numbered", "--dest-folder", "out", "c/plan.jww", "a",
                             "b", "c", "./d/x.jww", "d"});
    EXPECT_EQ(r.Status, 0) << r.Out << r.Err;
    std::vector<std::string> names = {"PLAN~1.JWW", "X.JWW", "plan.jww", "plan~2.jww", "x~1.jww"};
    if (platform::FileNamesIgnoreCase)
        names.pop_back();
    EXPECT_EQ(Names(Dir / "out"), names);
    std::vector<std::string> lines = Lines(r.Out);
    ASSERT_EQ(lines.size(), names.size() + 3) << r.Out;
    EXPECT_EQ(lines[1], S(Dir / "a/plan.jww") + " → " + S(Dir / "out/plan.jww"));
    EXPECT_EQ(lines[2], S(Dir / "b/PLAN.JWW") + " → " + S(Dir / "out/PLAN~1.JWW"));
    EXPECT_EQ(lines[3], S(Dir / "c/plan.jww") + " → " + S(Dir / "out/plan~2.jww"));
    const std::string n = std::to_string(names.size());
    EXPECT_EQ(lines.back(), "変換終了しました。(変換:" + n + "、欠落:0、未変換:0　／計:" + n + ")");
    for (const std::string& name : Names(Dir / "out"))
        EXPECT_TRUE(LoadsCleanly(Dir / "out" / name)) << name;
}

TEST_F(TCliFixture, PrefixedModePadsPositionsAndFoldersRecurseOnRequest) {
    fs::create_directory(Dir / "in" / "sub");
    for (int i = 1; i <= 10; ++i)
        test::CopyDrawing(test::SmallDrawing(), In("図面 " + std::to_string(i + 10) + ".jww"));
    test::CopyDrawing(test::SmallDrawing(), In("sub/z1.jww"));
    test::CopyDrawing(test::SmallDrawing(), In("sub/z2.jww"));
    WriteFileBytes(In("notes.txt"), Bytes("not a drawing"));

    TRunResult flat = Vellimor({"--dest-mode", "prefixed", "--dest-folder", "out", "in"});
    EXPECT_EQ(flat.Status, 0) << flat.Err;
    std::vector<std::string> names = Names(Dir / "out");
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "01_図面 11.jww");
    EXPECT_EQ(names.back(), "10_図面 20.jww");

    fs::remove_all(Dir / "out");
    fs::create_directory(Dir / "out");
    TRunResult deep = Vellimor({"--dest-mode", "2", "--dest-folder", "out/", "-r", "in"});
    EXPECT_EQ(deep.Status, 0) << deep.Err;
    names = Names(Dir / "out");
    ASSERT_EQ(names.size(), 12u);
    // Sorted by the whole path: "in/sub/" comes before "in/図面".
    EXPECT_EQ(names[0], "01_z1.jww");
    EXPECT_EQ(names[1], "02_z2.jww");
    EXPECT_EQ(names[2], "03_図面 11.jww");
    EXPECT_EQ(names[11], "12_図面 20.jww");
}

TEST_F(TCliFixture, SameNamePoliciesTreatThePreviousResult) {
    test::CopyDrawing(test::SmallDrawing(), In("p.jww"));
    struct Case {
        const char* Policy;
        std::vector<std::pair<const char*, const char*>> Before; // out/ files and contents
        std::vector<std::pair<const char*, const char*>> After;  // expected text files
        std::vector<std::string> Names;                          // everything in out/
    };
    const Case cases[] = {
        {"overwrite", {{"1_p.jww", "prev"}}, {}, {"1_p.jww"}},
        {"bak",
         {{"1_p.jww", "prev"}, {"1_p.BAK", "older"}},
         {{"1_p.BAK", "prev"}},
         {"1_p.BAK", "1_p.jww"}},
        {"bk",
         {{"1_p.jww", "prev"}, {"1_p.BK1", "bk1"}, {"1_p.BK5", "bk5"}},
         {{"1_p.BK1", "prev"}, {"1_p.BK2", "bk1"}},
         {"1_p.BK1", "1_p.BK2", "1_p.jww"}},
        {"move", {{"1_p.jww", "prev"}}, {}, {"1_p.jww"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Policy);
        fs::remove_all(Dir / "out");
        fs::remove_all(Dir / "old");
        fs::create_directory(Dir / "out");
        fs::create_directory(Dir / "old");
        for (auto [name, text] : c.Before)
            WriteFileBytes(Dir / "out" / name, Bytes(text));
        std::vector<std::string> args = {"--dest-mode", "prefixed",      "--dest-folder",
                                         "out",         "--on-existing", c.Policy};
        if (std::string(c.Policy) == "move")
            args.insert(args.end(), {"--move-folder", "old"});
        args.push_back("in/p.jww");
        TRunResult r = Vellimor(args);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(Names(Dir / "out"), c.Names);
        for (auto [name, text] : c.After)
            EXPECT_EQ(ReadFileBytes(Dir / "out" / name), Bytes(text)) << name;
        EXPECT_TRUE(LoadsCleanly(Dir / "out" / "1_p.jww"));
    }
    // The move policy left the previous file in the move-to folder.
    EXPECT_EQ(ReadFileBytes(Dir / "old" / "1_p.jww"), Bytes("prev"));
}

TEST_F(TCliFixture, MixedRunReportsEveryEntryAndExitsWithOne) {
    test::CopyDrawing(test::SmallDrawing(), In("a good.jww"));
    test::CopyDrawing(test::OtherDrawing(), In("b 図面.JWW"));
    WriteFileBytes(In("c cut.jww"), test::CutEntitiesBytes());
    WriteFileBytes(In("d old.jww"), test::OldVersionBytes());
    WriteFileBytes(In("e fake.jww"), Bytes("nothing like a drawing"));
    WriteFileBytes(In("f.txt"), Bytes("text"));
    TRunResult r = Vellimor(
        {"--dest-mode", "prefixed", "--dest-folder", "out", "in", "in/f.txt", "in/gone.jww"});
    EXPECT_EQ(r.Status, 1);
    std::vector<std::string> lines = Lines(r.Out);
    ASSERT_EQ(lines.size(), 10u) << r.Out;
    const std::string out = S(Dir / "out") + platform::PathSeparator;
    EXPECT_EQ(lines[1], S(In("a good.jww")) + " → " + out + "1_a good.jww");
    EXPECT_EQ(lines[2], S(In("b 図面.JWW")) + " → " + out + "2_b 図面.JWW");
    EXPECT_EQ(lines[3],
              S(In("c cut.jww")) + " → " + out + "3_c cut.jww...[注意]異常ファイル？変換続行");
    EXPECT_EQ(lines[4],
              S(In("d old.jww")) + " → " + out + "4_d old.jww...[Error]未対応の古いバージョン");
    EXPECT_EQ(lines[5], S(In("e fake.jww")) + "...[Error]JWW形式ファイルではない");
    EXPECT_EQ(lines[6], S(In("f.txt")) + "...[Error]拡張子が.JWWではない");
    EXPECT_EQ(lines[7], S(In("gone.jww")) + "...[Error]ファイルが存在しない");
    EXPECT_EQ(lines[9], "変換終了しました。(変換:2、欠落:1、未変換:4　／計:7)");
    EXPECT_EQ(Names(Dir / "out"),
              (std::vector<std::string>{"1_a good.jww", "2_b 図面.JWW", "3_c cut.jww"}));
}

TEST_F(TCliFixture, NothingIsLostWhenASaveOrBackupFailsOrADrawingIsUnreadable) {
    test::CopyDrawing(test::SmallDrawing(), In("a.jww"));
    const std::vector<unsigned char> a = ReadFileBytes(In("a.jww"));

    // A save that fails leaves the source in place: cut short by the
    // file-size limit, or on Windows refused by a read-only destination.
    TChildOptions failing;
#ifdef _WIN32
    fs::permissions(In("a.jww"), fs::perms::owner_read);
#else
    failing.FileSizeLimit = 4096;
#endif
    TRunResult r = Vellimor({"--yes", "--on-existing", "overwrite", "in/a.jww"}, failing);
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(Contains(r.Out, S(In("a.jww")) + " → " + S(In("a.jww")) +
                                    "...[Error]変換先ファイル作成失敗"))
        << r.Out;
    EXPECT_EQ(ReadFileBytes(In("a.jww")), a);
    EXPECT_EQ(Names(Dir / "in"), std::vector<std::string>{"a.jww"});
    fs::permissions(In("a.jww"), fs::perms::owner_read | fs::perms::owner_write);

    // A backup that cannot be made skips the entry before anything is written.
    fs::create_directories(Dir / "in" / "a.BAK" / "x");
    r = Vellimor({"in/a.jww"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(Contains(r.Out, "...[Error]以前のファイルのバックアップ失敗")) << r.Out;
    EXPECT_EQ(ReadFileBytes(In("a.jww")), a);
    fs::remove_all(Dir / "in" / "a.BAK");

    // Drawings of which nothing could be read are not written over themselves.
    WriteFileBytes(In("old.jww"), test::OldVersionBytes());
    WriteFileBytes(In("head.jww"), test::CutHeaderBytes());
    r = Vellimor({"in/old.jww", "in/head.jww"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_TRUE(Contains(r.Out, "...[Error]図面データが読めない")) << r.Out;
    EXPECT_TRUE(Contains(r.Out, "変換終了しました。(変換:0、欠落:0、未変換:2　／計:2)"));
    EXPECT_EQ(ReadFileBytes(In("old.jww")), test::OldVersionBytes());
    EXPECT_EQ(ReadFileBytes(In("head.jww")), test::CutHeaderBytes());
    EXPECT_EQ(Names(Dir / "in"), (std::vector<std::string>{"a.jww", "head.jww", "old.jww"}));
}

// Strings that begin with the bytes 255, 0xFE, 0xFF: a memo of 65534
// Shift-JIS bytes or of 65534 Unicode code units. Each drawing is written as
// the same drawing with a short memo is, with its own memo in place: no
// entity is lost. A drawing whose result would not read back as written is
// not converted, and its source stays as it was.
TEST_F(TCliFixture, StringsThatBeginLikeTheUnicodeMarkerLoseNoEntity) {
    TJwwData unicode;
    test::MakeDrawing(unicode, 700);
    test::AddOneOfEach(unicode);
    test::UseUnicodeNames(unicode);
    std::vector<unsigned char> unicodeBytes;
    ASSERT_TRUE(SaveToBytes(unicode, unicodeBytes, 700));
    struct TBase {
        std::string Name;
        std::vector<unsigned char> Bytes;
        bool Unicode;
    };
    std::vector<TBase> bases = {{"small", ReadFileBytes(test::SmallDrawing()), false},
                                {"unicode", unicodeBytes, true}};
    if (!test::CorpusDir().empty()) {
        bases.push_back({"Test2", ReadFileBytes(test::CorpusDir() / "ezjww-Test2.jww"), false});
        bases.push_back({"2blocks", ReadFileBytes(test::CorpusDir() / "ezjww-2blocks.jww"), true});
    }
    std::vector<std::pair<std::string, std::string>> variants; // name, original
    std::map<std::string, std::string> fields;
    for (const TBase& base : bases) {
        WriteFileBytes(In(base.Name + ".jww"), base.Bytes);
        std::vector<test::TMarkerMemo> memos = {test::UnicodeMemoOf65534Units()};
        if (!base.Unicode)
            memos = test::ShiftJisMemosOf65534Bytes();
        for (std::size_t k = 0; k < memos.size(); ++k) {
            const std::string name = base.Name + "-" + std::to_string(k) + ".jww";
            fields[name] = test::StringField(memos[k].Text);
            WriteFileBytes(In(name), test::WithMemoField(base.Bytes, fields[name]));
            variants.emplace_back(name, base.Name + ".jww");
        }
    }

    // Readable only as Shift-JIS, but dissolving its inserts would put more
    // than 65534 bytes after the marker of its Unicode text.
    TJwwData growing;
    test::MakeDrawing(growing, 600);
    growing.Header.Memo = TJwwText(std::string(65534, 'm'));
    growing.AppendMoji(test::UnicodeTextRecord(0, 0, "本文"));
    auto& def = growing.BlockDefs[test::AddBlockDef(growing, 1, "ten lines")];
    for (int i = 0; i < 10; ++i)
        test::DefAddLine(def, test::Line(0, i, 5, i));
    for (int i = 0; i < 200; ++i)
        growing.AppendBlock(test::Insert(1, -100 + i, 0));
    std::vector<unsigned char> growingBytes;
    EXPECT_TRUE(SaveToBytes(growing, growingBytes, 600));
    WriteFileBytes(In("growing.jww"), growingBytes);

    TChildOptions locale;
    locale.Environment = {"LC_ALL=C"};
    const TRunResult r =
        Vellimor({"--dest-mode", "numbered", "--dest-folder", "out", "in"}, locale);
    EXPECT_EQ(r.Status, 1) << r.Out;
    const std::size_t converted = bases.size() + variants.size();
    EXPECT_TRUE(Contains(r.Out, "Conversion finished. (converted: " + std::to_string(converted) +
                                    ", partial: 0, not converted: 1 / total: " +
                                    std::to_string(converted + 1) + ")"))
        << r.Out;
    for (const auto& [name, original] : variants) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ReadFileBytes(Dir / "out" / name) ==
                    test::WithMemoField(ReadFileBytes(Dir / "out" / original), fields[name]));
    }
    EXPECT_TRUE(
        Contains(r.Out, S(In("growing.jww")) + " → " + S(Dir / "out" / "growing.jww") +
                            "...[Error]cannot make the destination file\n  deleted 0, kept 2001, "
                            "blocks dissolved 200; reason: a Unicode text would read "
                            "back as a Shift-JIS text of 65534 bytes\n"))
        << r.Out;
    EXPECT_FALSE(fs::exists(Dir / "out" / "growing.jww"));
    EXPECT_TRUE(ReadFileBytes(In("growing.jww")) == growingBytes);
}

TEST_F(TCliFixture, ConvertsDrawingsAtPathsOfMoreThan260Characters) {
    // Five nested folders of 60 characters: every path below is over 300,
    // past MAX_PATH on Windows.
    fs::path deep = Dir.Path();
    for (char c : std::string("abcde"))
        deep /= std::string(60, c);
    const fs::path src = deep / "in", dest = deep / "out";
    fs::create_directories(src);
    fs::create_directories(dest);
    const std::map<std::string, fs::path> drawings = {{"large.jww", test::LargeDrawing()},
                                                      {"other.jww", test::OtherDrawing()}};
    for (const auto& [name, drawing] : drawings) {
        test::CopyDrawing(drawing, In(name));
        test::CopyDrawing(drawing, src / name);
    }
    ASSERT_GT(S(src / "large.jww").size(), 300u);
    // What the run makes of them at short paths.
    ASSERT_EQ(Vellimor({"--dest-mode", "numbered", "--dest-folder", "out", "in"}).Status, 0);
    // The names a folder holds, as the program's own listing finds them.
    const auto namesIn = [](const fs::path& folder) {
        std::vector<std::string> names;
        for (const std::string& path :
             platform::FilesInFolder(S(folder), false, [](const std::string&) { return true; }))
            names.push_back(platform::NamePart(path));
        std::sort(names.begin(), names.end());
        return names;
    };

    // Into a folder, and in place keeping the originals as .BAK, each time
    // with the folder of the drawings named.
    const TRunResult into = Vellimor({"--dest-mode", "numbered", "--dest-folder", S(dest), S(src)});
    EXPECT_EQ(into.Status, 0) << into.Out << into.Err;
    const TRunResult same =
        Vellimor({"--yes", "--dest-mode", "same", "--on-existing", "bak", S(src)});
    EXPECT_EQ(same.Status, 0) << same.Out << same.Err;
    for (const auto& [name, drawing] : drawings) {
        SCOPED_TRACE(name);
        const std::vector<unsigned char> converted = ReadFileBytes(Dir / "out" / name);
        EXPECT_EQ(ReadFileBytes(dest / name), converted);
        EXPECT_EQ(ReadFileBytes(src / name), converted);
        EXPECT_EQ(ReadFileBytes(src / (name.substr(0, name.size() - 4) + ".BAK")),
                  ReadFileBytes(drawing));
        // The log names the paths as the user gave them.
        EXPECT_TRUE(Contains(same.Out, S(src / name))) << same.Out;
    }
    EXPECT_EQ(namesIn(dest), (std::vector<std::string>{"large.jww", "other.jww"}));
    EXPECT_EQ(namesIn(src),
              (std::vector<std::string>{"large.BAK", "large.jww", "other.BAK", "other.jww"}));
    for (const std::string& output : {into.Out, into.Err, same.Out, same.Err})
        EXPECT_FALSE(Contains(output, "\\\\?\\")) << output;
}

TEST_F(TCliFixture, CtrlCFinishesTheFileInHandAndStops) {
    const int n = 5;
    // Held at the second save, one drawing after the other: the signal comes
    // with exactly one drawing done and the second in hand.
    auto child =
        StartOnCopies(test::LargeDrawing(), n, {"--dest-mode", "prefixed", "--jobs", "1"}, {2, 1});
    TVellimorProcess& p = *child;
    ASSERT_TRUE(p.WaitForFile(Held())) << p.Out << p.Err;
    p.Signal(SIGINT);
    EXPECT_EQ(p.Finish(), 130);
    std::vector<std::string> lines = Lines(p.Out);
    ASSERT_EQ(lines.size(), 5u) << p.Out;
    EXPECT_EQ(lines[3].rfind("変換中断：", 0), 0u);
    EXPECT_EQ(lines[4], "変換中断しました。(変換:2、欠落:0、未変換:0　／計:5)");
    EXPECT_EQ(Names(Dir / "out"), (std::vector<std::string>{"1_p0.jww", "2_p1.jww"}));
    for (const std::string& name : Names(Dir / "out"))
        EXPECT_TRUE(LoadsCleanly(Dir / "out" / name)) << name;
}

TEST_F(TCliFixture, ASecondCtrlCEndsAtOnceWithoutHalfWrittenFiles) {
    // Side by side, held at the second save for good.
    auto child = StartOnCopies(test::LargeDrawing(), 8, {"--dest-mode", "numbered"}, {2, 0});
    TVellimorProcess& p = *child;
    ASSERT_TRUE(p.WaitForFile(Held())) << p.Out << p.Err;
    p.Signal(SIGINT);
    // Two signals sent at once may reach the program as one.
    ASSERT_TRUE(p.WaitForOutput("処理中のファイルを終えてから止めます")) << p.Err;
    p.Signal(SIGINT);
    EXPECT_EQ(p.Finish(), 130);
    EXPECT_TRUE(Contains(p.Err, "vellimor: すぐに止めました")) << p.Err;
    // The drawing held never took its place. A temporary file of a drawing
    // on another thread may stay; no drawing is cut short.
    std::size_t results = 0;
    for (const std::string& name : Names(Dir / "out")) {
        if (name[0] != '.') {
            EXPECT_TRUE(LoadsCleanly(Dir / "out" / name)) << name;
            ++results;
        }
    }
    EXPECT_LT(results, 8u);
}

TEST_F(TCliFixture, OnATerminalTheQuestionsAreAskedAndLinesColoured) {
    VELLIMOR_SKIP_ON_WINDOWS("no pseudo-terminal to run the child on");
    test::CopyDrawing(test::SmallDrawing(), In("a.jww"));
    const std::vector<unsigned char> a = ReadFileBytes(In("a.jww"));
    TChildOptions o;
    o.WorkDir = S(Dir.Path());
    o.Terminal = true;
    {
        // In place with overwrite: the second question, answered no, stops.
        TVellimorProcess p({"--on-existing", "overwrite", "in/a.jww"}, o);
        ASSERT_TRUE(p.WaitForOutput("変換開始します。よろしいですか？ [y：はい／N：いいえ]"))
            << p.Out;
        p.Type("y\n");
        ASSERT_TRUE(p.WaitForOutput("本当によろしいですか？ [y：はい／N：いいえ]")) << p.Out;
        p.Type("n\n");
        EXPECT_EQ(p.Finish(), 2);
        EXPECT_EQ(ReadFileBytes(In("a.jww")), a);
    }
    {
        TVellimorProcess p({"--dest-mode", "numbered", "--dest-folder", "out", "in/a.jww"}, o);
        ASSERT_TRUE(p.WaitForOutput("[y：はい／N：いいえ]")) << p.Out;
        p.Type("y\n");
        EXPECT_EQ(p.Finish(), 0) << p.Out;
        EXPECT_TRUE(Contains(p.Out, "\x1b[34m変換開始：")) << p.Out;
        EXPECT_TRUE(Contains(p.Out, "1/1")) << "the progress line";
        EXPECT_TRUE(LoadsCleanly(Dir / "out" / "a.jww"));
    }
}

TEST_F(TCliFixture, DetailLinesTellWhatWentAndWhyInTheUsersLanguage) {
    test::CopyDrawing(test::SmallDrawing(), In("a good.jww"));
    WriteFileBytes(In("b cut.jww"), test::CutEntitiesBytes());
    WriteFileBytes(In("c head.jww"), test::CutHeaderBytes());
    WriteFileBytes(In("d fake.jww"), Bytes("nothing like a drawing"));
    const std::vector<std::string> args = {"--dest-mode", "numbered", "--dest-folder", "out", "in"};
    struct Case {
        const char* Locale;
        const char* Good;
        const char* CutStart;
        const char* CutReason;
        const char* HeadReason;
        const char* Fake; // the log line of the file that is no drawing, after its name
    } cases[] = {
        {"ja_JP.UTF-8", "  削除 1（線 1）、保持 8、分解したブロック 0", "  削除 ",
         "。理由：図形一覧：図形 ", "  理由：ヘッダー：ヘッダーの途中でファイルが切れています",
         "...[Error]JWW形式ファイルではない"},
        {"C", "  deleted 1 (lines 1), kept 8, blocks dissolved 0", "  deleted ",
         "; reason: entity list cut off inside entity ", "  reason: header ",
         "...[Error]not a JWW file"},
    };
    for (const Case& c : cases) {
        TChildOptions locale;
        locale.Environment = {std::string("LC_ALL=") + c.Locale};
        fs::remove_all(Dir / "out");
        fs::create_directory(Dir / "out");
        TRunResult r = Vellimor(args, locale);
        EXPECT_EQ(r.Status, 1) << r.Err;
        const std::vector<std::string> lines = Lines(r.Out, true);
        // The log line of the file that is no drawing says all there is.
        ASSERT_EQ(lines.size(), 10u) << r.Out;
        EXPECT_EQ(lines[2], c.Good);
        EXPECT_EQ(lines[4].rfind(c.CutStart, 0), 0u) << lines[4];
        EXPECT_TRUE(Contains(lines[4], c.CutReason)) << lines[4];
        EXPECT_EQ(lines[6].rfind(c.HeadReason, 0), 0u) << lines[6];
        EXPECT_EQ(lines[7], S(In("d fake.jww")) + c.Fake);
        // The log lines themselves are as they always were.
        EXPECT_EQ(Lines(r.Out)[1], S(In("a good.jww")) + " → " + S(Dir / "out" / "a good.jww"));

        std::vector<std::string> quiet = args;
        quiet.insert(quiet.begin(), "-q");
        fs::remove_all(Dir / "out");
        fs::create_directory(Dir / "out");
        r = Vellimor(quiet, locale);
        EXPECT_EQ(Lines(r.Out, true), Lines(r.Out)) << "-q leaves the detail lines out";
        EXPECT_EQ(Lines(r.Out).size(), 7u) << r.Out;
    }
}

TEST_F(TCliFixture, ReportHoldsOneObjectPerEntry) {
    test::CopyDrawing(test::SmallDrawing(), In("a good.jww"));
    WriteFileBytes(In("b cut.jww"), test::CutEntitiesBytes());
    WriteFileBytes(In("c old.jww"), test::OldVersionBytes());
    TRunResult r = Vellimor({"--report", "report.jsonl", "--dest-mode", "numbered", "--dest-folder",
                             "out", "in", "in/gone.jww"});
    EXPECT_EQ(r.Status, 1) << r.Err;
    const std::vector<std::string> lines = Lines(test::ReadText(Dir / "report.jsonl"), true);
    ASSERT_EQ(lines.size(), 4u);
    std::vector<nlohmann::json> e;
    for (const std::string& line : lines)
        e.push_back(nlohmann::json::parse(line));

    EXPECT_EQ(e[0]["source"], S(In("a good.jww")));
    EXPECT_EQ(e[0]["destination"], S(Dir / "out" / "a good.jww"));
    EXPECT_EQ(e[0]["outcome"], "converted");
    EXPECT_TRUE(e[0]["reason"].is_null());
    EXPECT_EQ(e[0]["load"]["ok"], true);
    EXPECT_EQ(e[0]["kinds"]["lines"],
              nlohmann::json({{"before", 9}, {"copies", 0}, {"deleted", 1}, {"after", 8}}));
    EXPECT_EQ(e[0]["kinds"]["texts"]["before"], 0);
    EXPECT_EQ(e[0]["insertsDissolved"], 0);
    EXPECT_EQ(e[0]["imagesDropped"], 0);
    EXPECT_EQ(e[0]["bytesIn"], fs::file_size(In("a good.jww")));
    EXPECT_EQ(e[0]["bytesOut"], fs::file_size(Dir / "out" / "a good.jww"));
    EXPECT_TRUE(e[0]["milliseconds"].is_number());
    EXPECT_GT(e[0]["milliseconds"].get<double>(), 0);
    EXPECT_EQ(e[0]["dryRun"], false);
    EXPECT_EQ(e[0]["unchanged"], false);
    EXPECT_TRUE(e[0]["previousFile"].is_null());

    EXPECT_EQ(e[1]["outcome"], "partial");
    EXPECT_EQ(e[1]["reason"], "[注意]異常ファイル？変換続行");
    EXPECT_EQ(e[1]["load"]["ok"], false);
    EXPECT_EQ(e[1]["load"]["stage"], "entity list");
    EXPECT_GT(e[1]["load"]["offset"].get<int64_t>(), 0);
    EXPECT_TRUE(Contains(e[1]["load"]["message"], "cut off inside entity"));
    EXPECT_GT(e[1]["kinds"]["lines"]["after"].get<int64_t>(), 0);

    EXPECT_EQ(e[2]["outcome"], "failed");
    EXPECT_EQ(e[2]["reason"], "[Error]未対応の古いバージョン");
    EXPECT_EQ(e[2]["load"]["stage"], "header");
    EXPECT_TRUE(e[2]["bytesOut"].is_null());
    EXPECT_FALSE(e[2].contains("kinds"));

    EXPECT_EQ(e[3]["outcome"], "failed");
    EXPECT_EQ(e[3]["reason"], "[Error]ファイルが存在しない");
    EXPECT_TRUE(e[3]["load"].is_null());
    EXPECT_TRUE(e[3]["destination"].is_null());
}

TEST_F(TCliFixture, DryRunTouchesNothingAndSaysSo) {
    test::CopyDrawing(test::SmallDrawing(), In("a.jww"));
    WriteFileBytes(In("b cut.jww"), test::CutEntitiesBytes());
    TChildOptions locale;
    locale.Environment = {"LC_ALL=C"};
    for (const char* policy : {"bak", "bk", "overwrite"}) {
        const test::TTree before = test::TreeSnapshot(Dir / "in");
        TRunResult r =
            Vellimor({"--dry-run", "--on-existing", policy, "--report", "r.jsonl", "in"}, locale);
        EXPECT_EQ(r.Status, 1) << r.Err; // one drawing is only partly readable
        EXPECT_EQ(test::TreeSnapshot(Dir / "in"), before) << policy;
        const std::vector<std::string> lines = Lines(r.Out);
        ASSERT_GE(lines.size(), 2u) << r.Out;
        EXPECT_EQ(lines[lines.size() - 2],
                  "Conversion finished. (converted: 1, partial: 1, not converted: 0 / total: 2)");
        EXPECT_EQ(lines.back(), "Dry run: no file was written, renamed, copied or deleted.");
        EXPECT_TRUE(Contains(r.Out, "  deleted 1 (lines 1), kept 8")) << r.Out;
        const auto report = nlohmann::json::parse(Lines(test::ReadText(Dir / "r.jsonl"))[0]);
        EXPECT_EQ(report["dryRun"], true);
        EXPECT_GT(report["bytesOut"].get<int64_t>(), 0);
        // A small drawing takes less than a millisecond, which still shows.
        EXPECT_GT(report["milliseconds"].get<double>(), 0);
    }
}

TEST_F(TCliFixture, PreviewDrawsEveryTrimmedEntry) {
    test::CopyDrawing(test::SmallDrawing(), In("a.jww"));
    WriteFileBytes(In("b cut.jww"), test::CutEntitiesBytes());
    WriteFileBytes(In("c head.jww"), test::CutHeaderBytes());
    const test::TTree before = test::TreeSnapshot(Dir / "in");
    TRunResult r = Vellimor({"--dry-run", "--preview", "pictures", "in"});
    EXPECT_EQ(r.Status, 1) << r.Err;
    EXPECT_EQ(test::TreeSnapshot(Dir / "in"), before);
    // The drawing refused before trimming has no picture.
    EXPECT_EQ(Names(Dir / "pictures"), (std::vector<std::string>{"1_a.svg", "2_b cut.svg"}));
    const std::string svg = test::ReadText(Dir / "pictures" / "1_a.svg");
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_TRUE(Contains(svg, "<title>" + S(In("a.jww")) + "</title>"));
    // The one line outside the paper, from (1000, 1000) to (1100, 1000).
    EXPECT_TRUE(std::regex_search(
        svg, std::regex(R"(stroke="#ff0060" class="del"[^>]* d="M1000 1000L1100 1000"/>)")))
        << svg;
}

TEST_F(TCliFixture, AFileNamedThroughALinkIsConvertedOnce) {
    VELLIMOR_SKIP_ON_WINDOWS("no symbolic links under Wine (Windows needs a privilege)");
    test::CopyDrawing(test::SmallDrawing(), In("plan.jww"));
    const std::vector<unsigned char> original = ReadFileBytes(In("plan.jww"));
    fs::create_directory_symlink(Dir / "in", Dir / "alias");
    TRunResult r = Vellimor({"in", "alias/plan.jww"});
    EXPECT_EQ(r.Status, 0) << r.Out;
    EXPECT_EQ(Lines(r.Out).size(), 4u) << r.Out;
    EXPECT_EQ(ReadFileBytes(In("plan.BAK")), original);
}

TEST_F(TCliFixture, ASourceThatAnotherEntryWouldOverwriteStopsTheRun) {
    for (const char* path : {"a/plan.jww", "b/plan.jww"}) {
        fs::create_directories((Dir / path).parent_path());
        test::CopyDrawing(test::SmallDrawing(), Dir / path);
    }
    TRunResult r = Vellimor(
        {"--dest-mode", "numbered", "--dest-folder", "b", "--on-existing", "overwrite", "a", "b"});
    EXPECT_EQ(r.Status, 2);
    EXPECT_TRUE(Contains(r.Err, "変換元ファイル「" + S(Dir / "b/plan.jww") + "」が「" +
                                    S(Dir / "a/plan.jww") + "」の変換で上書きされます。"))
        << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(Names(Dir / "b"), std::vector<std::string>{"plan.jww"});
    EXPECT_EQ(ReadFileBytes(Dir / "b/plan.jww"), ReadFileBytes(test::SmallDrawing()));
}

TEST_F(TCliFixture, ADestinationThatIsItsOwnSourceNeedsYesToBeOverwritten) {
    test::CopyDrawing(test::SmallDrawing(), In("a.jww"));
    const std::vector<unsigned char> a = ReadFileBytes(In("a.jww"));
    const std::vector<std::string> args = {"--dest-mode",   "numbered",  "--dest-folder", "in",
                                           "--on-existing", "overwrite", "in/a.jww"};
    TRunResult r = Vellimor(args);
    EXPECT_EQ(r.Status, 2);
    EXPECT_TRUE(Contains(r.Err, "変換元のファイルは上書変換されます。")) << r.Err;
    EXPECT_EQ(ReadFileBytes(In("a.jww")), a);
    std::vector<std::string> yes = args;
    yes.insert(yes.begin(), "--yes");
    EXPECT_EQ(Vellimor(yes).Status, 0);
    EXPECT_TRUE(LoadsCleanly(In("a.jww")));
}

TEST_F(TCliFixture, ASecondRunOnAFolderInUseLeavesItsEntriesAlone) {
#ifdef _WIN32
    GTEST_SKIP() << "not on Windows: no SIGSTOP to hold the first run still";
#else
    const int n = 200;
    for (int i = 0; i < n; ++i)
        test::CopyDrawing(test::LargeDrawing(), In("p" + std::to_string(i) + ".jww"));
    const std::vector<unsigned char> original = ReadFileBytes(test::LargeDrawing());
    TChildOptions o;
    o.WorkDir = S(Dir.Path());
    o.HoldOutput = true;
    // The first run is held still in the middle of the folder while the
    // second one runs from start to end.
    TVellimorProcess first({"in"}, o);
    ASSERT_TRUE(first.WaitForOutput(" → "));
    first.Signal(SIGSTOP);
    TRunResult second = Vellimor({"in"});
    first.Signal(SIGCONT);
    EXPECT_EQ(first.Finish(), 0) << first.Out;
    EXPECT_EQ(second.Status, 1);
    EXPECT_TRUE(Contains(second.Out, "...[Error]別の変換処理が使用中")) << second.Out;
    EXPECT_TRUE(Contains(second.Out, "(変換:0、欠落:0、未変換:" + std::to_string(n))) << second.Out;
    // Every original is kept as the backup of its converted drawing.
    for (int i = 0; i < n; ++i) {
        const std::string p = "p" + std::to_string(i);
        EXPECT_EQ(ReadFileBytes(In(p + ".BAK")), original) << p;
        EXPECT_TRUE(LoadsCleanly(In(p + ".jww"))) << p;
    }
#endif
}

} // namespace
} // namespace vellimor
