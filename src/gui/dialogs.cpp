#include "gui/dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace vellimor {

namespace {

QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                QMessageBox::StandardButtons buttons) {
    // An empty caption: the platform shows the application's name.
    QMessageBox box(icon, QString(), text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

bool TQtDialogs::Question(QWidget* parent, const QString& text) {
    return Ask(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool TQtDialogs::Warning(QWidget* parent, const QString& text) {
    return Ask(parent, QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No) !=
           QMessageBox::No;
}

void TQtDialogs::Message(QWidget* parent, const QString& text) {
    Ask(parent, QMessageBox::NoIcon, text, QMessageBox::Ok);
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
