// Dialogs answered by the test: every question, message and picker call is
// recorded and answered from what the test set beforehand.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/win32/dialogs.h"

namespace vellimor::test {

struct TAsked {
    std::string Text;
    TAskKind Kind;
    TAskDefault Default;
};

class TScriptedDialogs : public win32::TDialogs {
  public:
    bool Ask(HWND, const std::wstring& text, TAskKind kind, TAskDefault defaultButton) override {
        Questions.push_back({win32::Utf8FromWide(text), kind, defaultButton});
        if (OnQuestion)
            OnQuestion(Questions.back());
        return Answer;
    }
    void Tell(HWND, const std::wstring& text) override {
        Messages.push_back(win32::Utf8FromWide(text));
    }
    std::vector<std::wstring> ChooseFiles(HWND, const std::wstring& title,
                                          const std::wstring& folder,
                                          const std::wstring& filterName,
                                          const std::wstring& pattern) override {
        Pickers.push_back({title, folder, filterName, pattern});
        return FilesToOpen;
    }
    std::wstring ChooseFolder(HWND, const std::wstring& title,
                              const std::wstring& folder) override {
        Pickers.push_back({title, folder, L"", L""});
        return FolderToPick;
    }

    // The answer to every question, and what runs while one is asked (the
    // window's thread waits in the question as it would in a message box).
    bool Answer = true;
    std::function<void(const TAsked&)> OnQuestion;
    std::vector<std::wstring> FilesToOpen;
    std::wstring FolderToPick;

    struct TPicker {
        std::wstring Title, Folder, FilterName, Pattern;
    };
    std::vector<TAsked> Questions;
    std::vector<std::string> Messages;
    std::vector<TPicker> Pickers;
};

} // namespace vellimor::test
