// The Win32 window's message boxes and file dialogs behind one small
// interface, so that tests answer them and no person is needed.
#pragma once

#include <string>
#include <vector>

#include "gui/win32/winapi.h"
#include "window/windowview.h"

namespace vellimor::win32 {

class TDialogs {
  public:
    virtual ~TDialogs() = default;
    // A question with the buttons Yes and No, its icon by kind, Enter
    // pressing defaultButton; true for Yes.
    virtual bool Ask(HWND owner, const std::wstring& text, TAskKind kind,
                     TAskDefault defaultButton) = 0;
    // A message with an OK button.
    virtual void Tell(HWND owner, const std::wstring& text) = 0;
    // The open dialog for several existing files, starting in folder (when
    // it names one), showing the files whose names match pattern ("*.jww")
    // under filterName; the chosen paths in the dialog's order, none when
    // cancelled.
    virtual std::vector<std::wstring> ChooseFiles(HWND owner, const std::wstring& title,
                                                  const std::wstring& folder,
                                                  const std::wstring& filterName,
                                                  const std::wstring& pattern) = 0;
    // A folder picker starting in folder; the chosen folder, empty when cancelled.
    virtual std::wstring ChooseFolder(HWND owner, const std::wstring& title,
                                      const std::wstring& folder) = 0;
};

// The system's own: MessageBoxW with the system's buttons, and the common
// item dialog (IFileOpenDialog) for files and folders. The calling thread
// must be in a COM apartment (TComApartment).
class TSystemDialogs : public TDialogs {
  public:
    bool Ask(HWND owner, const std::wstring& text, TAskKind kind,
             TAskDefault defaultButton) override;
    void Tell(HWND owner, const std::wstring& text) override;
    std::vector<std::wstring> ChooseFiles(HWND owner, const std::wstring& title,
                                          const std::wstring& folder,
                                          const std::wstring& filterName,
                                          const std::wstring& pattern) override;
    std::wstring ChooseFolder(HWND owner, const std::wstring& title,
                              const std::wstring& folder) override;
};

// The caption of the window's message boxes: the application's title.
constexpr const wchar_t* MessageCaption = L"Vellimor";

} // namespace vellimor::win32
