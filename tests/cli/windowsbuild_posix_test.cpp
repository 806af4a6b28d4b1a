// The Windows build, run under Wine, against this build: the same drawings
// give the same output bytes, the same outcome and the same summary; jwwtool
// prints the same UTF-8 lines; the programs' own lines end in a line feed
// alone; and with no locale variable the language is Windows's display
// language.

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::Names;
using test::ReadFileBytes;
using test::ShellQuote;

// The first of the names found on PATH or as given, or empty.
fs::path FindProgram(const std::vector<std::string>& names) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    for (const std::string& name : names) {
        if (name.front() == '/') {
            if (fs::exists(name))
                return name;
            continue;
        }
        for (std::size_t start = 0; start <= folders.size();) {
            std::size_t end = folders.find(':', start);
            if (end == std::string::npos)
                end = folders.size();
            fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
            if (end > start && fs::exists(candidate))
                return candidate;
            start = end + 1;
        }
    }
    return {};
}

std::string LastLine(const std::string& text) {
    std::size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos)
        return "";
    std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start + 1));
}

// A shell command line of args.
std::string Command(const std::vector<std::string>& args) {
    std::string command;
    for (const std::string& a : args)
        command += (command.empty() ? "" : " ") + ShellQuote(a);
    return command;
}

// A path of this machine as the Windows programs name it under Wine.
std::string WinePath(const fs::path& path) {
    std::string p = "Z:" + path.string();
    for (char& c : p) {
        if (c == '/')
            c = '\\';
    }
    return p;
}

struct TOutput {
    int Status = 0;
    std::string Out, Err;
};

struct TWindowsBuild : ::testing::Test {
    fs::path Folder, Wine;
    test::TempDir Scratch; // standard error of the commands

    void SetUp() override {
        const char* built = std::getenv("VELLIMOR_WINDOWS_BUILD");
        Folder = built && *built ? fs::path(built) : test::SourceDir() / "build/windows";
        Wine = FindProgram({"wine", "wine64", "/usr/lib/wine/wine64"});
        if (!fs::exists(Exe("vellimor")) || !fs::exists(Exe("jwwtool")) || Wine.empty())
            GTEST_SKIP() << "needs the windows preset built (" << Folder << ") and Wine";
        // The prefix the Windows suite uses, made once.
        setenv("WINEPREFIX", (test::SourceDir() / "build/wine").c_str(), 0);
        setenv("WINEDEBUG", "-all", 0);
    }

    fs::path Exe(const std::string& program) const { return Folder / (program + ".exe"); }

    // Runs a shell command line, its standard output and error captured
    // apart. Wine now and then fails to start a program on a busy machine,
    // printing nothing at all; such a start is tried again (every command
    // here prints something).
    TOutput Run(const std::string& command, bool underWine) const {
        const fs::path err = Scratch / "stderr";
        TOutput r;
        for (int attempt = 0; attempt < (underWine ? 3 : 1); ++attempt) {
            r.Status = test::RunCommand(command + " 2>" + ShellQuote(err.string()), r.Out);
            r.Err = test::ReadText(err);
            if (!r.Out.empty() || !r.Err.empty())
                break;
        }
        return r;
    }
};

// The corpus, the examples and the generated drawings whose block inserts turn
// arcs and place copies by the thousand: the arc axis search and the block
// maps take sines and cosines, which must come out the same on both systems.
TEST_F(TWindowsBuild, WritesTheSameBytesAsThisBuildOnTheCorpusTheExamplesAndGeneratedDrawings) {
    test::TempDir dir;
    fs::create_directory(dir / "in");
    std::size_t drawings = 0;
    std::vector<fs::path> sources = test::CorpusFiles();
    for (const auto& e : fs::directory_iterator(test::SourceDir() / "examples")) {
        if (e.path().extension() == ".jww")
            sources.push_back(e.path());
    }
    for (const fs::path& p : sources) {
        fs::copy_file(p, dir.Path() / "in" / p.filename());
        ++drawings;
    }
    for (const std::string kind : {"turned", "inserts"}) {
        const fs::path made = dir.Path() / "in" / ("large-" + kind + ".jww");
        ASSERT_EQ(
            std::system(
                Command({test::ProgramPath("make_large").string(), kind, made.string()}).c_str()),
            0);
        ASSERT_TRUE(fs::exists(made));
        ++drawings;
    }
    ASSERT_GE(drawings, 6u);
    if (test::CorpusDir().empty())
        std::printf("  the shared corpus is absent: the examples only\n");

    const std::string in = (dir.Path() / "in").string();
    fs::create_directory(dir / "linux");
    fs::create_directory(dir / "windows");
    const TOutput linux =
        Run(Command({test::ProgramPath("vellimor").string(), "--dest-mode", "prefixed",
                     "--dest-folder", (dir.Path() / "linux").string(), in}),
            false);
    const TOutput windows =
        Run(Command({Wine.string(), Exe("vellimor").string(), "--dest-mode", "prefixed",
                     "--dest-folder", "Z:" + (dir.Path() / "windows").string(), "Z:" + in}),
            true);
    EXPECT_EQ(windows.Status, linux.Status) << windows.Out << windows.Err;
    EXPECT_EQ(LastLine(windows.Out), LastLine(linux.Out));

    const std::vector<std::string> names = Names(dir / "linux");
    EXPECT_EQ(Names(dir / "windows"), names);
    EXPECT_GE(names.size(), 6u);
    for (const std::string& name : names) {
        EXPECT_EQ(ReadFileBytes(dir.Path() / "windows" / name),
                  ReadFileBytes(dir.Path() / "linux" / name))
            << name;
    }
}

TEST_F(TWindowsBuild, TheCommandLineProgramsCarryALongPathAwareManifest) {
    // Windows 10 and later honour the system's long-path setting only for a
    // program whose manifest asks for it.
    for (const char* program : {"vellimor", "jwwtool"}) {
        const std::vector<unsigned char> bytes = ReadFileBytes(Exe(program));
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_NE(text.find("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                            "WindowsSettings\">true</longPathAware>"),
                  std::string::npos)
            << program;
        EXPECT_NE(text.find("name=\"Vellimor." + std::string(program) + "\""), std::string::npos)
            << program;
    }
}

TEST_F(TWindowsBuild, JwwtoolPrintsTheSameUtf8LinesAsThisBuild) {
    // A drawing with a Japanese, full-width and blank-holding name, and a
    // copy of it cut short, whose dump ends in a message on standard error.
    test::TempDir dir;
    const std::string drawing = "平面図 ａ１.jww", cut = "途中まで.jww";
    fs::copy_file(test::SourceDir() / "examples/plan-a4.jww", dir / drawing);
    std::vector<unsigned char> bytes = ReadFileBytes(dir / drawing);
    bytes.resize(bytes.size() - 300);
    test::WriteFileBytes(dir / cut, bytes);

    const std::vector<std::string> commands[] = {
        {"info", drawing}, {"dump", drawing}, {"dump", cut}, {"trim", drawing, "削除後.jww"}};
    // Wine turns the arguments into UTF-16 by the character set of its own
    // locale, which must be there: LC_CTYPE keeps UTF-8 whether or not
    // ja_JP.UTF-8 is installed, and LANG chooses the language.
    const std::string inDir = "cd " + ShellQuote(dir.Path().string()) +
                              " && env -u LC_ALL -u LC_MESSAGES LC_CTYPE=C.UTF-8 ";
    const std::string english = inDir + "LANG=C.UTF-8 ", japanese = inDir + "LANG=ja_JP.UTF-8 ";
    for (const std::string& locale : {english, japanese}) {
        for (const std::vector<std::string>& args : commands) {
            SCOPED_TRACE((&locale == &english ? "en " : "ja ") + args[0] + " " + args[1]);
            std::vector<std::string> linuxArgs{test::ProgramPath("jwwtool").string()};
            std::vector<std::string> windowsArgs{Wine.string(), Exe("jwwtool").string()};
            linuxArgs.insert(linuxArgs.end(), args.begin(), args.end());
            windowsArgs.insert(windowsArgs.end(), args.begin(), args.end());
            const TOutput linux = Run(locale + Command(linuxArgs), false);
            const TOutput windows = Run(locale + Command(windowsArgs), true);
            EXPECT_EQ(windows.Status, linux.Status);
            EXPECT_EQ(windows.Out, linux.Out);
            EXPECT_EQ(windows.Err, linux.Err);
            EXPECT_EQ(windows.Out.find('\r'), std::string::npos);
            EXPECT_EQ(windows.Err.find('\r'), std::string::npos);
            EXPECT_FALSE(linux.Out.empty() && linux.Err.empty());
        }
    }
    // What the lines hold: the names and the drawing's Japanese texts as
    // UTF-8, the summary and the message in the language asked for.
    const auto tool = [&](const std::vector<std::string>& args) {
        std::vector<std::string> all{Wine.string(), Exe("jwwtool").string()};
        all.insert(all.end(), args.begin(), args.end());
        return Run(japanese + Command(all), true);
    };
    const TOutput info = tool({"info", drawing});
    EXPECT_NE(info.Out.find("{\"file\":\"平面図 ａ１.jww\",\"loaded\":true,"), std::string::npos)
        << info.Out;
    const TOutput trim = tool({"trim", drawing, "削除後.jww"});
    EXPECT_EQ(trim.Out.rfind("平面図 ａ１.jww: 要素 ", 0), 0u) << trim.Out;
    const TOutput dump = tool({"dump", cut});
    EXPECT_NE(dump.Out.find("\"font\":\"ＭＳ ゴシック\""), std::string::npos) << dump.Out;
    EXPECT_EQ(dump.Err.rfind("jwwtool: 途中まで.jww: 読み込みに失敗しました: ", 0), 0u) << dump.Err;
}

TEST_F(TWindowsBuild, VellimorsOwnErrorLineEndsInALineFeedAlone) {
    // The report goes into a folder that is not there.
    test::TempDir dir;
    const std::string report = WinePath(dir.Path()) + "\\無い\\報告.jsonl";
    const TOutput r = Run(
        "LC_ALL=C.UTF-8 " + Command({Wine.string(), Exe("vellimor").string(), "--report=" + report,
                                     WinePath(test::SourceDir() / "examples/plan-a4.jww")}),
        true);
    EXPECT_EQ(r.Status, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err.rfind("vellimor: cannot write the report " + report + ": ", 0), 0u) << r.Err;
    EXPECT_EQ(r.Err.find('\r'), std::string::npos) << r.Err;
    EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << r.Err;
}

TEST_F(TWindowsBuild, WithNoLocaleVariableTheDisplayLanguageDecides) {
    // Wine gives a program the display language its own LC_ALL names (LANG
    // alone only when that locale is installed here). cmd removes the
    // variables before it starts the program, whose display language stays
    // Wine's.
    struct Case {
        const char* WineLocale;
        const char* Variables; // cmd's commands before the program
        const char* Help;      // how the help begins
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", "set LC_ALL=& set LC_MESSAGES=& set LANG=", "使い方: vellimor"},
        {"C.UTF-8", "set LC_ALL=& set LC_MESSAGES=& set LANG=", "Usage: vellimor"},
        // A variable that is set still decides.
        {"ja_JP.UTF-8", "set LC_ALL=& set LC_MESSAGES=& set LANG=C", "Usage: vellimor"},
        {"C.UTF-8", "set LC_ALL=& set LC_MESSAGES=& set LANG=ja_JP", "使い方: vellimor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.WineLocale) + ": " + c.Variables);
        const std::string script =
            std::string(c.Variables) + "& " + WinePath(Exe("vellimor")) + " --help";
        const TOutput r = Run("env -u LANG -u LC_MESSAGES LC_ALL=" + std::string(c.WineLocale) +
                                  " " + Command({Wine.string(), "cmd", "/c", script}),
                              true);
        EXPECT_EQ(r.Status, 0) << r.Err;
        EXPECT_EQ(r.Out.rfind(c.Help, 0), 0u) << r.Out;
    }
}

} // namespace
} // namespace vellimor
