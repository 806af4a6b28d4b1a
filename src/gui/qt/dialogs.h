// The dialogs of the window behind one small interface, so that tests answer
// the questions and messages themselves and no person is needed.
#pragma once

#include <QString>
#include <QStringList>

#include "window/windowview.h"

class QWidget;

namespace vellimor {

class TDialogs {
  public:
    virtual ~TDialogs() = default;
    // A yes/no question with the icon of kind, Enter pressing defaultButton
    // and Esc No; true for Yes.
    virtual bool Ask(QWidget* parent, const QString& text, TAskKind kind,
                     TAskDefault defaultButton) = 0;
    // A plain message with an OK button.
    virtual void Message(QWidget* parent, const QString& text) = 0;
    // An open dialog for several existing files, starting in folder, showing
    // the files filter names ("Name(*.jww)") in any letter case; the chosen
    // paths in the dialog's order, none when cancelled.
    virtual QStringList OpenFiles(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filter) = 0;
    // A folder dialog starting in folder; the chosen folder, empty when cancelled.
    virtual QString PickFolder(QWidget* parent, const QString& title, const QString& folder) = 0;
};

// The dialogs of Qt: message boxes with Yes and No in the window's language,
// and Qt's own file and folder dialogs.
class TQtDialogs : public TDialogs {
  public:
    bool Ask(QWidget* parent, const QString& text, TAskKind kind,
             TAskDefault defaultButton) override;
    void Message(QWidget* parent, const QString& text) override;
    QStringList OpenFiles(QWidget* parent, const QString& title, const QString& folder,
                          const QString& filter) override;
    QString PickFolder(QWidget* parent, const QString& title, const QString& folder) override;
};

} // namespace vellimor
