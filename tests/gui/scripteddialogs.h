// Dialogs answered by the test: every question, message and picker call is
// recorded, and answered from what the test set beforehand.
#pragma once

#include <QStringList>
#include <functional>
#include <vector>

#include "gui/qt/dialogs.h"

namespace vellimor::test {

class TScriptedDialogs : public TDialogs {
  public:
    bool Ask(QWidget*, const QString& text, TAskKind kind, TAskDefault defaultButton) override {
        (kind == TAskKind::Warning ? Warnings : Questions) << text;
        Defaults.push_back(defaultButton);
        if (OnQuestion)
            OnQuestion(text);
        return kind == TAskKind::Warning ? AnswerWarnings : AnswerQuestions;
    }
    void Message(QWidget*, const QString& text) override { Messages << text; }
    QStringList OpenFiles(QWidget*, const QString& title, const QString& folder,
                          const QString& filter) override {
        Titles << title;
        Folders << folder;
        Filters << filter;
        return FilesToOpen;
    }
    QString PickFolder(QWidget*, const QString& title, const QString& folder) override {
        Titles << title;
        Folders << folder;
        return FolderToPick;
    }

    bool AnswerQuestions = true;
    bool AnswerWarnings = true;
    QStringList FilesToOpen;
    QString FolderToPick;
    std::function<void(const QString&)> OnQuestion;

    QStringList Questions, Warnings, Messages, Titles, Folders, Filters;
    std::vector<TAskDefault> Defaults; // of every question and warning, in turn
};

} // namespace vellimor::test
