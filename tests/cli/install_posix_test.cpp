// Installing: the tree cmake --install makes, the programs running from it,
// and the manual pages and completions kept in step with --help.

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <set>

#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace vellimor {
namespace {

using test::BinaryDir;
using test::RunCommand;
using test::ShellQuote;
using test::SourceDir;
using test::TempDir;

bool Contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

std::string Output(const std::string& command) {
    std::string out;
    EXPECT_EQ(RunCommand(command, out), 0) << command;
    return out;
}

std::string Program(const std::string& name) {
    return "LC_ALL=C " + ShellQuote((BinaryDir() / name).string());
}

// The option spellings (without "=VALUE") of the lines of text that begin
// with two blanks and a "-", as --help lists them.
std::set<std::string> HelpOptions(const std::string& help) {
    std::set<std::string> found;
    std::regex line("^  (-[^ ,=]*)(=[^ ,]*)?(, (-[^ ,=]+)(=[^ ,]*)?)?");
    std::istringstream in(help);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, line)) {
            found.insert(m[1]);
            if (m[4].matched)
                found.insert(m[4]);
        }
    }
    return found;
}

// The same from the tags of a manual page's ".TP" paragraphs in the section
// named section (the words of a tag that begin with "-").
std::set<std::string> ManualOptions(std::string page, const std::string& section) {
    page = std::regex_replace(page, std::regex(R"(\\f[BIRP])"), "");
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    std::set<std::string> found;
    std::istringstream in(page);
    bool inSection = false, tag = false;
    for (std::string l; std::getline(in, l);) {
        if (l.rfind(".SH", 0) == 0)
            inSection = Contains(l, section);
        else if (inSection && l == ".TP")
            tag = true;
        else if (tag) {
            tag = false;
            std::regex option(R"((^|[ \[])(-[^ ,=\]]*))");
            for (auto it = std::sregex_iterator(l.begin(), l.end(), option);
                 it != std::sregex_iterator(); ++it)
                found.insert((*it)[2]);
        }
    }
    return found;
}

TEST(Install, TheInstalledTreeHoldsProgramsManualsAndCompletionsAndRuns) {
    TempDir root;
    std::string log;
    ASSERT_EQ(RunCommand("DESTDIR=" + ShellQuote(root.Path().string()) + " " +
                             ShellQuote(VELLIMOR_CMAKE_COMMAND) + " --install " +
                             ShellQuote(BinaryDir().string()) + " --prefix /usr",
                         log, true),
              0)
        << log;
    const fs::path usr = root / "usr";
    std::vector<std::string> expected = {
        "bin/vellimor",
        "bin/jwwtool",
        "share/man/man1/vellimor.1",
        "share/man/man1/jwwtool.1",
        "share/bash-completion/completions/vellimor",
        "share/bash-completion/completions/jwwtool",
        "share/zsh/vendor-completions/_vellimor",
    };
    if (fs::exists(BinaryDir() / "src/gui/qt/vellimor-gui"))
        for (const char* f : {"bin/vellimor-gui", "share/man/man1/vellimor-gui.1",
                              "share/applications/vellimor-gui.desktop",
                              "share/metainfo/org.vellimor.gui.metainfo.xml",
                              "share/icons/hicolor/scalable/apps/vellimor.svg"})
            expected.push_back(f);
    for (const std::string& f : expected)
        EXPECT_TRUE(fs::is_regular_file(usr / f)) << f;

    // The installed program converts an example drawing.
    fs::create_directory(root / "out");
    std::string out;
    EXPECT_EQ(RunCommand(
                  "LC_ALL=ja_JP.UTF-8 " + ShellQuote((usr / "bin/vellimor").string()) +
                      " --dest-mode=numbered --dest-folder=" + ShellQuote((root / "out").string()) +
                      " " + ShellQuote((SourceDir() / "examples/plan-a4.jww").string()),
                  out, true),
              0)
        << out;
    EXPECT_TRUE(Contains(out, "(変換:1、欠落:0、未変換:0　／計:1)")) << out;
    EXPECT_TRUE(fs::is_regular_file(root / "out/plan-a4.jww"));
    EXPECT_EQ(RunCommand(ShellQuote((usr / "bin/jwwtool").string()) + " info " +
                             ShellQuote((root / "out/plan-a4.jww").string()),
                         out),
              0);
    // man renders the installed page.
    if (RunCommand("command -v man", out) == 0) {
        EXPECT_EQ(RunCommand("MANWIDTH=80 man -l " +
                                 ShellQuote((usr / "share/man/man1/vellimor.1").string()) + " 2>&1",
                             out),
                  0);
        EXPECT_TRUE(Contains(out, "vellimor - delete everything outside the paper frame")) << out;
    }
}

TEST(Install, ManualPagesListWhatHelpLists) {
    for (const char* program : {"vellimor", "jwwtool"}) {
        SCOPED_TRACE(program);
        const std::string help = Output(Program(program) + " --help");
        const std::string japanese = Output(
            "LC_ALL=ja_JP.UTF-8 " + ShellQuote((BinaryDir() / program).string()) + " --help");
        const std::string page =
            test::ReadText(BinaryDir() / "man" / (std::string(program) + ".1"));
        std::set<std::string> options = HelpOptions(help);
        EXPECT_GE(options.size(), 2u);
        EXPECT_EQ(options, ManualOptions(page, "OPTIONS"));
        EXPECT_EQ(options, HelpOptions(japanese)) << "the Japanese help lists other options";
        // The version line and the page's title agree.
        std::string version = Output(Program(program) + " --version");
        version.pop_back();
        EXPECT_TRUE(Contains(page, "\"" + version + "\"")) << version;
    }
    // jwwtool's commands, with resave's and render's options.
    const std::string help = Output(Program("jwwtool") + " --help");
    std::string page = test::ReadText(BinaryDir() / "man/jwwtool.1");
    for (const char* command : {"info", "dump", "resave", "trim", "render"}) {
        EXPECT_TRUE(Contains(help, std::string("\n  ") + command + " ")) << command;
        EXPECT_TRUE(Contains(page, std::string(".TP\n\\fB") + command + "\\fR")) << command;
    }
    EXPECT_EQ(ManualOptions(page, "COMMANDS"), (std::set<std::string>{"--trimmed", "--version"}));
}

TEST(Install, CompletionsOfferTheOptionsOfHelp) {
    const fs::path bash = SourceDir() / "data/completion/vellimor.bash";
    const std::string zsh = test::ReadText(SourceDir() / "data/completion/_vellimor");
    const std::string bashText = test::ReadText(bash);
    for (const std::string& option : HelpOptions(Output(Program("vellimor") + " --help"))) {
        EXPECT_TRUE(Contains(bashText, option)) << option;
        EXPECT_TRUE(Contains(zsh, option)) << option;
    }
    struct Case {
        const char* Words; // COMP_WORDS, the last being completed
        const char* Expected;
    };
    const Case cases[] = {
        {"vellimor --dest-m", "--dest-mode="},
        {"vellimor --dest-mode ''", "same numbered prefixed"},
        {"vellimor --on-existing = b", "bak bk"},
        {"vellimor --on-existing=o", "overwrite"},
        {"vellimor -", "--dest-mode= --dest-folder= --on-existing= --move-folder= --jobs= "
                       "--memory-limit= --report= --preview= -r --recursive -y --yes -q --quiet "
                       "--dry-run -h --help -V --version --"},
        {"jwwtool render a.jww b.svg --t", "--trimmed"},
        {"jwwtool ''", "info dump resave trim render -h --help -V --version"},
        {"jwwtool resave a.jww b.jww --v", "--version="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Words);
        std::string out;
        std::string script = "source " + ShellQuote(bash.string()) + "; COMP_WORDS=(" + c.Words +
                             "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _" +
                             std::string(c.Words).substr(0, std::string(c.Words).find(' ')) +
                             "; echo \"${COMPREPLY[*]}\"";
        ASSERT_EQ(RunCommand("bash -c " + ShellQuote(script), out, true), 0) << out;
        EXPECT_EQ(out, std::string(c.Expected) + "\n");
    }
}

} // namespace
} // namespace vellimor
