#include "gui/qt/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "gui/qt/qttext.h"
#include "messages/messages.h"

namespace vellimor {

bool TQtDialogs::Ask(QWidget* parent, const QString& text, TAskKind kind,
                     TAskDefault defaultButton) {
    // An empty caption: the platform shows the application's name.
    QMessageBox box(kind == TAskKind::Warning ? QMessageBox::Warning : QMessageBox::Question,
                    QString(), text, QMessageBox::Yes | QMessageBox::No, parent);
    // The buttons in the catalogue's language, also where Qt's own
    // translation of them is not installed.
    box.button(QMessageBox::Yes)->setText(Q(vellimor::Message(TMessage::WindowYes)));
    box.button(QMessageBox::No)->setText(Q(vellimor::Message(TMessage::WindowNo)));
    box.setDefaultButton(defaultButton == TAskDefault::Yes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TQtDialogs::Message(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, parent);
    box.exec();
}

QStringList TQtDialogs::OpenFiles(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filter) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDefaultSuffix("jww");
    dialog.setOption(QFileDialog::ReadOnly, false);
    // Drawings from Windows are often named X.JWW: the pattern matches
    // without regard to letter case, as it does on Windows.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QString TQtDialogs::PickFolder(QWidget* parent, const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

} // namespace vellimor
