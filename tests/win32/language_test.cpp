// The Win32 window in the user's language: the text of every child window,
// the tabs, the title and what the window gives its dialogs, read back from
// the real window; every caption fits its control in both languages; and
// the real program takes its language from its environment.
#include <algorithm>
#include <thread>

#include "platform/testing/childprocess.h"
#include "win32/windowfixture.h"

namespace vellimor::test {
namespace {

using namespace vellimor::win32;
namespace fs = std::filesystem;

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

std::vector<HWND> Descendants(HWND top) {
    std::vector<HWND> found;
    ::EnumChildWindows(
        top,
        [](HWND w, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A window's text through WM_GETTEXT, which the system carries to a
// window of another process too (GetWindowTextW reads only its caption).
std::string SentText(HWND window) {
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length))
        return {};
    std::wstring text(std::size_t(length) + 1, L'\0');
    DWORD_PTR got = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, WPARAM(text.size()),
                          reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000, &got);
    text.resize(std::min(std::size_t(got), text.size()));
    return Utf8FromWide(text);
}

// The texts of a tab control's tabs.
std::vector<std::string> TabTexts(HWND tabs) {
    std::vector<std::string> texts;
    const int count = int(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 256;
        ::SendMessageW(tabs, TCM_GETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        texts.push_back(Utf8FromWide(text));
    }
    return texts;
}

// The width of text in the font control draws with, in pixels.
int TextWidth(HWND control, std::string text) {
    std::erase(text, '&');
    const std::wstring wide = WideFromUtf8(text);
    const HDC dc = ::GetDC(control);
    const HGDIOBJ before =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
    ::SelectObject(dc, before);
    ::ReleaseDC(control, dc);
    return size.cx;
}

std::vector<std::string> Sorted(std::vector<std::string> texts) {
    std::erase(texts, std::string());
    std::sort(texts.begin(), texts.end());
    return texts;
}

class TWin32Language : public TWin32WindowTest {
  protected:
    // Every text of the window before a run: its title, every child
    // window's text, the tabs, and the titles and filter of its dialogs
    // and the question of 全解除 (answered No).
    std::vector<std::string> WindowTexts(TMainWindow& w) {
        std::vector<std::string> texts = {TextOf(w.Handle())};
        for (const HWND child : Descendants(w.Handle())) {
            texts.push_back(TextOf(child));
            if (ClassOf(child) == WC_TABCONTROLW) {
                for (const std::string& tab : TabTexts(child))
                    texts.push_back(tab);
            }
        }
        Dialogs.Answer = false;
        for (const TControlId button :
             {TControlId::ButtonA, TControlId::Button1, TControlId::Button2, TControlId::ButtonC})
            Press(button);
        for (const TScriptedDialogs::TPicker& p : Dialogs.Pickers) {
            texts.push_back(Utf8FromWide(p.Title));
            texts.push_back(Utf8FromWide(p.FilterName));
        }
        for (const TAsked& asked : Dialogs.Questions)
            texts.push_back(asked.Text);
        return Sorted(texts);
    }
};

TEST_F(TWin32Language, EveryTextIsInTheWindowsLanguage) {
    SetLanguage(TLanguage::English);
    const std::vector<std::string> english = WindowTexts(Open());
    EXPECT_GE(english.size(), 29u);
    for (const std::string& text : english) {
        EXPECT_EQ(JapaneseCharacters(text), std::vector<std::string>()) << text;
    }
    EXPECT_NE(std::find(english.begin(), english.end(), "&Start"), english.end());

    // In Japanese, exactly the texts of the original window.
    SetLanguage(TLanguage::Japanese);
    Dialogs = TScriptedDialogs();
    std::vector<std::string> japanese = JapaneseWindowTexts();
    japanese.push_back(WindowCaption());
    EXPECT_EQ(WindowTexts(Open()), Sorted(japanese));
}

TEST_F(TWin32Language, EveryCaptionFitsItsControlInBothLanguages) {
    for (const TLanguage language : {TLanguage::Japanese, TLanguage::English}) {
        SCOPED_TRACE(language == TLanguage::Japanese ? "Japanese" : "English");
        SetLanguage(language);
        TMainWindow& w = Open();
        const TScale scale = TScale::Of(w.Handle());
        // The mark of a radio button and the room after it.
        const int mark = ::GetSystemMetricsForDpi(SM_CXMENUCHECK, scale.Dpi) + scale(4);
        for (const TControlSpec& spec : WindowControls()) {
            SCOPED_TRACE(spec.Caption);
            const HWND control = w.Control(spec.Id);
            const RECT place = PlaceInParent(control);
            const int width = place.right - place.left;
            if (spec.Kind == TControlKind::Button) {
                EXPECT_LE(TextWidth(control, spec.Caption) + scale(8), width);
            }
            if (spec.Kind == TControlKind::Label || spec.Kind == TControlKind::RadioGroup) {
                EXPECT_LE(TextWidth(control, spec.Caption) +
                              (spec.Kind == TControlKind::Label ? 0 : scale(16)),
                          width);
            }
            for (int i = 0; i < int(spec.Items.size()); ++i) {
                SCOPED_TRACE(spec.Items[std::size_t(i)]);
                const HWND item = w.RadioItem(spec.Id, i);
                const RECT itemPlace = PlaceInParent(item);
                EXPECT_LE(TextWidth(item, spec.Items[std::size_t(i)]) + mark,
                          itemPlace.right - itemPlace.left);
            }
        }
    }
}

// The program's main window: the visible top-level window of the process
// of that id and the window's class, once it shows.
HWND MainWindowOf(unsigned long process) {
    struct TSearch {
        DWORD Process;
        HWND Found;
    } search{DWORD(process), nullptr};
    for (int i = 0; i < 400 && !search.Found; ++i) {
        ::EnumWindows(
            [](HWND w, LPARAM p) {
                auto& s = *reinterpret_cast<TSearch*>(p);
                DWORD owner = 0;
                ::GetWindowThreadProcessId(w, &owner);
                if (owner == s.Process && ClassOf(w) == L"VellimorWindow" && ::IsWindowVisible(w))
                    s.Found = w;
                return s.Found ? FALSE : TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (!search.Found)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return search.Found;
}

TEST_F(TWin32Language, TheProgramTakesItsLanguageFromItsEnvironment) {
    // A copy of its own, which keeps its settings file beside it.
    const fs::path program = Dir.Path() / "vellimor-gui.exe";
    fs::copy_file(platform::PathFromUtf8(VELLIMOR_WIN32_GUI_PROGRAM), program);
    const struct {
        std::vector<std::string> Environment;
        TLanguage Language;
    } cases[] = {
        {{"LANG=C.UTF-8"}, TLanguage::English},
        {{"LANG=ja_JP.UTF-8"}, TLanguage::Japanese},
        {{"LANG=ja_JP.UTF-8", "LC_ALL=en_US.UTF-8"}, TLanguage::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Environment.back());
        platform::TChildProcess child;
        ASSERT_TRUE(child.Start({platform::Utf8FromPath(program)},
                                platform::Utf8FromPath(Dir.Path()),
                                {"LC_ALL", "LC_MESSAGES", "LANG"}, c.Environment));
        const HWND top = MainWindowOf(child.Id());
        ASSERT_NE(top, nullptr) << "the program's window did not show";
        std::vector<std::string> shown;
        for (const HWND w : Descendants(top))
            shown.push_back(SentText(w));
        // The captions of the table in that language, and the list's count.
        std::vector<std::string> captions = {"0 Files"};
        for (const TControlSpec& spec : WindowControls(c.Language)) {
            captions.push_back(spec.Caption);
            captions.insert(captions.end(), spec.Items.begin(), spec.Items.end());
        }
        EXPECT_EQ(Sorted(shown), Sorted(captions));
        ::PostMessageW(top, WM_CLOSE, 0, 0);
        EXPECT_EQ(child.Wait(20000), 0);
    }
}

} // namespace
} // namespace vellimor::test
