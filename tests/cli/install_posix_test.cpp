// Installing: the tree cmake --install makes, the programs running from it,
// and the manual pages (English and Japanese, from one source each) and
// completions kept in step with --help.

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <set>

#include "messages/language.h"
#include "messages/messages.h"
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
        "share/man/ja/man1/vellimor.1",
        "share/man/ja/man1/jwwtool.1",
        "share/bash-completion/completions/vellimor",
        "share/bash-completion/completions/jwwtool",
        "share/zsh/vendor-completions/_vellimor",
    };
    if (fs::exists(BinaryDir() / "src/gui/qt/vellimor-gui"))
        for (const char* f :
             {"bin/vellimor-gui", "share/man/man1/vellimor-gui.1",
              "share/man/ja/man1/vellimor-gui.1", "share/applications/vellimor-gui.desktop",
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
        EXPECT_EQ(RunCommand("LC_ALL=ja_JP.UTF-8 MANWIDTH=80 man -l " +
                                 ShellQuote((usr / "share/man/ja/man1/vellimor.1").string()) +
                                 " 2>&1",
                             out),
                  0);
        EXPECT_TRUE(Contains(out, "名前\n       vellimor - Jw_cad 図面")) << out;
    }
}

// The manual pages made from data/man: the English one and the Japanese one.
struct TPageLanguage {
    const char* Folder; // below the build's man/
    const char* Options;
    const char* Commands;
};
constexpr TPageLanguage PageLanguages[] = {{"", "OPTIONS", "COMMANDS"},
                                           {"ja/", "オプション", "コマンド"}};

fs::path BuiltPage(const TPageLanguage& language, const std::string& program) {
    return BinaryDir() / "man" / (language.Folder + program + ".1");
}

TEST(Install, ManualPagesListWhatHelpLists) {
    for (const char* program : {"vellimor", "jwwtool"}) {
        SCOPED_TRACE(program);
        const std::string help = Output(Program(program) + " --help");
        const std::string japanese = Output(
            "LC_ALL=ja_JP.UTF-8 " + ShellQuote((BinaryDir() / program).string()) + " --help");
        std::set<std::string> options = HelpOptions(help);
        EXPECT_GE(options.size(), 2u);
        EXPECT_EQ(options, HelpOptions(japanese)) << "the Japanese help lists other options";
        std::string version = Output(Program(program) + " --version");
        version.pop_back();
        for (const TPageLanguage& language : PageLanguages) {
            SCOPED_TRACE(language.Options);
            const std::string page = test::ReadText(BuiltPage(language, program));
            EXPECT_EQ(options, ManualOptions(page, language.Options));
            // The version line and the page's title agree.
            EXPECT_TRUE(Contains(page, "\"" + version + "\"")) << version;
        }
    }
    // jwwtool's commands, with resave's and render's options.
    const std::string help = Output(Program("jwwtool") + " --help");
    for (const TPageLanguage& language : PageLanguages) {
        SCOPED_TRACE(language.Commands);
        std::string page = test::ReadText(BuiltPage(language, "jwwtool"));
        for (const char* command : {"info", "dump", "resave", "trim", "render"}) {
            EXPECT_TRUE(Contains(help, std::string("\n  ") + command + " ")) << command;
            EXPECT_TRUE(Contains(page, std::string(".TP\n\\fB") + command + "\\fR")) << command;
        }
        EXPECT_EQ(ManualOptions(page, language.Commands),
                  (std::set<std::string>{"--trimmed", "--version"}));
    }
}

// cmake/manualpage.cmake makes both pages of one source: shared lines go to
// both, each language's lines to its own page, the Japanese text lines of a
// run joined (a blank only between two ASCII words, never to a .TP
// paragraph's tag); a paragraph written in one language only, or with a
// request the other language's lacks, is refused, naming its line.
TEST(Install, ManualPageSourceMakesBothPagesAndRefusesOneLanguageOnly) {
    struct Case {
        const char* Source;
        const char* Error; // nullptr: made
    };
    const std::string title = "en| .TH T 1 \"December 2026\" \"t @PROJECT_VERSION@\"\n"
                              "ja| .TH T 1 \"2026年12月\" \"t @PROJECT_VERSION@\"\n";
    const Case cases[] = {
        {".TP\n\\fB\\-\\-jobs\\fR=\\fIN\\fR\n"
         "en| Converts up to \\fIN\\fR drawings\nen| side by side.\n"
         "ja| 最大 \\fIN\\fR 個の図面を\nja| 同時に変換します。\nja| JSON\nja| Lines\n.PP\n"
         ".TP\nen| \\fBinfo\\fR \\fIFILE\\fR\nen| One line.\n"
         "ja| \\fBinfo\\fR \\fIファイル\\fR\nja| 一行\nja| です。\n",
         nullptr},
        {"en| Converts drawings.\n.PP\nja| 変換します。\n", ":4: the English lines"},
        {".PP\nja| 変換します。\n", ":4: these Japanese lines"},
        {"en| Converts.\nen| .PP\nen| Saves.\nja| 変換し保存します。\n.PP\n", ":3: the English lines use"},
        {"en| Converts drawings.\n", ": the English lines at the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Source);
        TempDir folder;
        test::WriteText(folder / "t.1.in", title + c.Source);
        std::string out;
        const int status =
            RunCommand(ShellQuote(VELLIMOR_CMAKE_COMMAND) +
                           " -DSOURCE=" + ShellQuote((folder / "t.1.in").string()) +
                           " -DENGLISH=" + ShellQuote((folder / "en.1").string()) + " -DJAPANESE=" +
                           ShellQuote((folder / "ja.1").string()) + " -DPROJECT_VERSION=9.8.7 -P " +
                           ShellQuote((SourceDir() / "cmake/manualpage.cmake").string()),
                       out, true);
        if (c.Error) {
            EXPECT_NE(status, 0);
            EXPECT_TRUE(Contains(out, c.Error)) << out;
            EXPECT_FALSE(fs::exists(folder / "en.1"));
            continue;
        }
        ASSERT_EQ(status, 0) << out;
        EXPECT_EQ(test::ReadText(folder / "en.1"),
                  ".TH T 1 \"December 2026\" \"t 9.8.7\"\n.TP\n\\fB\\-\\-jobs\\fR=\\fIN\\fR\n"
                  "Converts up to \\fIN\\fR drawings\nside by side.\n.PP\n"
                  ".TP\n\\fBinfo\\fR \\fIFILE\\fR\nOne line.\n");
        EXPECT_EQ(test::ReadText(folder / "ja.1"),
                  ".TH T 1 \"2026年12月\" \"t 9.8.7\"\n.mso ja.tmac\n.ad l\n.nh\n"
                  ".TP\n\\fB\\-\\-jobs\\fR=\\fIN\\fR\n"
                  "最大 \\fIN\\fR 個の図面を同時に変換します。JSON Lines\n.PP\n"
                  ".TP\n\\fBinfo\\fR \\fIファイル\\fR\n一行です。\n");
    }
}

// Every manual page, in both languages, renders without a warning of groff
// (all warnings on) and of man under either locale: a line that cannot be
// broken or filled, a bad escape or request; on a narrow terminal too.
TEST(Install, ManualPagesRenderWithoutWarnings) {
    std::string out;
    if (RunCommand("command -v man && command -v groff && command -v preconv", out) != 0)
        GTEST_SKIP() << "man and groff (man-db, groff-base) are not installed";
    for (const char* program : {"vellimor", "jwwtool", "vellimor-gui"})
        for (const TPageLanguage& language : PageLanguages) {
            const std::string page = ShellQuote(BuiltPage(language, program).string());
            SCOPED_TRACE(page);
            EXPECT_EQ(
                RunCommand("preconv -e UTF-8 " + page + " | groff -man -Tutf8 -ww -z 2>&1", out),
                0);
            EXPECT_EQ(out, "");
            for (const char* locale : {"C.UTF-8", "ja_JP.UTF-8"})
                for (const char* width : {"80", "50"}) {
                    SCOPED_TRACE(std::string(locale) + " " + width);
                    EXPECT_EQ(RunCommand(std::string("LC_ALL=") + locale + " MANWIDTH=" + width +
                                             " man -l " + page + " 2>&1 >/dev/null",
                                         out),
                              0);
                    EXPECT_EQ(out, "");
                }
        }
}

// The words of text that could be English: runs of ASCII letters between
// blanks, punctuation and non-ASCII characters, lower-case or capitalised
// (an acronym or unit such as JWW, SVG or MiB is not counted). A run joined
// to a digit, "-", "_", "/", ".", "=", "~" or "[" is an option, a file name, a
// path or a quoted log text and is not counted either.
std::set<std::string> EnglishWords(const std::string& text) {
    std::set<std::string> words;
    auto separator = [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 || std::isspace(static_cast<unsigned char>(c));
    };
    for (std::size_t i = 0; i < text.size();) {
        if (separator(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !separator(text[end]))
            ++end;
        std::string chunk = text.substr(i, end - i);
        i = end;
        const std::string punctuation = "()\",.:;'!?|";
        while (!chunk.empty() && punctuation.find(chunk.front()) != std::string::npos)
            chunk.erase(0, 1);
        while (!chunk.empty() && punctuation.find(chunk.back()) != std::string::npos)
            chunk.pop_back();
        if (std::regex_match(chunk, std::regex("[A-Z]?[a-z]+")))
            words.insert(chunk);
    }
    return words;
}

// Under ja_JP.UTF-8 a Japanese page shows no English but option names, file
// names and commands: every English-looking word is one the Japanese --help
// uses as well (option values such as same or overwrite, command names), a
// word of a command line the page shows (the examples), or a program's name.
TEST(Install, JapaneseManualPagesShowNoEnglish) {
    std::string out;
    if (RunCommand("command -v man", out) != 0)
        GTEST_SKIP() << "man (man-db) is not installed";
    std::set<std::string> allowed = {"Vellimor"};
    for (const char* program : {"vellimor", "jwwtool"}) {
        std::set<std::string> words = EnglishWords(Output(
            "LC_ALL=ja_JP.UTF-8 " + ShellQuote((BinaryDir() / program).string()) + " --help"));
        allowed.insert(words.begin(), words.end());
    }
    for (const char* program : {"vellimor", "jwwtool", "vellimor-gui"}) {
        SCOPED_TRACE(program);
        std::string english;
        std::string japanese;
        for (const TPageLanguage& language : PageLanguages)
            ASSERT_EQ(RunCommand("LC_ALL=ja_JP.UTF-8 MANWIDTH=80 man -l " +
                                     ShellQuote(BuiltPage(language, program).string()),
                                 language.Folder[0] ? japanese : english),
                      0);
        // The scan finds the English of the English page.
        EXPECT_TRUE(EnglishWords(english).count("the")) << english;
        std::set<std::string> seen = allowed;
        std::istringstream lines(japanese);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            if (first.rfind("vellimor", 0) == 0 || first == "jwwtool")
                if (std::all_of(line.begin(), line.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
                    // The value of an option ("--dest-folder=out") is a word
                    // of the command too.
                    std::replace(line.begin(), line.end(), '=', ' ');
                    std::set<std::string> command = EnglishWords(line);
                    seen.insert(command.begin(), command.end());
                }
        }
        std::set<std::string> stray;
        for (const std::string& word : EnglishWords(japanese))
            if (!seen.count(word))
                stray.insert(word);
        EXPECT_EQ(stray, std::set<std::string>{}) << japanese;
    }
}

// The code points of UTF-8 text (a stray byte counts as itself).
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < text.size(); ++k)
            point = point << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        points.push_back(point);
        i += length;
    }
    return points;
}

// The log texts a page quotes are the program's own in the page's language:
// every reason it quotes with its tag ("...[Error]no such file"), the first
// question and the summary of its example. The English pages show nothing
// Japanese, the Japanese ones quote the Japanese texts.
TEST(Install, ManualPagesQuoteTheProgramsTextsInTheirLanguage) {
    std::string out;
    if (RunCommand("command -v man", out) != 0)
        GTEST_SKIP() << "man (man-db) is not installed";
    struct Case {
        TLanguage Language;
        const TPageLanguage& Page;
        const char* Locale;
        const char* Open; // the quotation marks of the language
        const char* Close;
    };
    const Case cases[] = {{TLanguage::English, PageLanguages[0], "C.UTF-8", "“", "”"},
                          {TLanguage::Japanese, PageLanguages[1], "ja_JP.UTF-8", "「", "」"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Locale);
        std::set<std::string> catalogue;
        for (int id = 0; id < static_cast<int>(TMessage::Count); ++id)
            catalogue.insert(MessageIn(c.Language, static_cast<TMessage>(id)));
        for (const char* program : {"vellimor", "jwwtool", "vellimor-gui"}) {
            SCOPED_TRACE(program);
            // Wide enough that no quotation is broken over two lines.
            const std::string page =
                Output(std::string("LC_ALL=") + c.Locale + " MANWIDTH=1000 man -l " +
                       ShellQuote(BuiltPage(c.Page, program).string()));
            if (c.Language == TLanguage::English) {
                for (char32_t point : CodePoints(page)) {
                    EXPECT_FALSE((point >= 0x3000 && point <= 0x30FF) ||
                                 (point >= 0x4E00 && point <= 0x9FFF) ||
                                 (point >= 0xFF00 && point <= 0xFFEF))
                        << "U+" << std::hex << static_cast<unsigned>(point);
                }
            }
            for (std::size_t at = page.find(c.Open); at != std::string::npos;
                 at = page.find(c.Open, at + 1)) {
                const std::size_t end = page.find(c.Close, at);
                ASSERT_NE(end, std::string::npos);
                const std::string quoted = page.substr(at + std::strlen(c.Open),
                                                       end - at - std::strlen(c.Open));
                const std::size_t tag = quoted.find("...[");
                if (tag != std::string::npos) {
                    EXPECT_TRUE(catalogue.count(quoted.substr(tag + 3))) << quoted;
                }
            }
            if (std::string(program) == "vellimor") {
                EXPECT_TRUE(Contains(page, MessageIn(c.Language, TMessage::ConfirmStart)));
                // The terminal shows the ideographic space as two blanks.
                const std::string summary = std::regex_replace(
                    MessageIn(c.Language, TMessage::SummaryFinished, {"3", "1", "1", "5"}),
                    std::regex("　"), "  ");
                EXPECT_TRUE(Contains(page, summary)) << summary;
            }
        }
    }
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
