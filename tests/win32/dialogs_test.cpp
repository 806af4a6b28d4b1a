// The system's message boxes: the question's text, the button that Enter
// presses (No for a warning whose Yes loses data) and the answer.
#include <thread>

#include "gui/win32/dialogs.h"
#include "support/testsupport.h"
#include "win32/windowfixture.h"

namespace vellimor::test {
namespace {

using namespace vellimor::win32;

TEST(TWin32Dialogs, EnterPressesTheDefaultButtonOfAQuestion) {
    struct Case {
        TAskKind Kind;
        TAskDefault Default;
        int DefaultId;
        bool Answer;
    };
    for (const Case& c : {Case{TAskKind::Question, TAskDefault::Yes, IDYES, true},
                          Case{TAskKind::Warning, TAskDefault::No, IDNO, false}}) {
        SCOPED_TRACE(c.DefaultId);
        const DWORD thread = ::GetCurrentThreadId();
        int defaultId = 0;
        std::wstring caption, text;
        std::thread person([&] {
            const HWND box = WaitForMessageBox(thread);
            if (!box)
                return;
            // The default button is drawn as one.
            for (int id : {IDYES, IDNO}) {
                const LONG_PTR style = ::GetWindowLongPtrW(::GetDlgItem(box, id), GWL_STYLE);
                if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                    defaultId = id;
            }
            wchar_t buffer[256] = {};
            ::GetWindowTextW(box, buffer, 256);
            caption = buffer;
            // The text is the box's one static control that is not its icon.
            for (HWND child = ::GetWindow(box, GW_CHILD); child;
                 child = ::GetWindow(child, GW_HWNDNEXT)) {
                ::GetWindowTextW(child, buffer, 256);
                if (std::wstring(buffer).find(L"\u3088\u308D\u3057\u3044") != std::wstring::npos)
                    text = buffer;
            }
            ::PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
            ::PostMessageW(box, WM_KEYUP, VK_RETURN, 0);
        });
        TSystemDialogs dialogs;
        const bool answer =
            dialogs.Ask(nullptr,
                        L"\u5909\u63DB\u3057\u307E\u3059\u3002\u3088\u308D\u3057\u3044"
                        L"\u3067\u3059\u304B\uFF1F",
                        c.Kind, c.Default);
        person.join();
        EXPECT_EQ(defaultId, c.DefaultId);
        EXPECT_EQ(caption, L"Vellimor");
        EXPECT_EQ(text, L"\u5909\u63DB\u3057\u307E\u3059\u3002\u3088\u308D\u3057\u3044\u3067\u3059"
                        L"\u304B\uFF1F");
        EXPECT_EQ(answer, c.Answer);
    }
}

} // namespace
} // namespace vellimor::test
