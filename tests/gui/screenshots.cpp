// gui_screenshots OUTDIR [FILE|FOLDER...]: shows the window with the given
// drawings and takes pictures of what a user sees: each tab before a run,
// the in-place overwrite warning (answered no), the start question, each tab
// after a run into a destination folder inside OUTDIR, the view of the
// list's entry whose name has "平面図" in it (else the first entry) and of
// one that failed, and the log of a larger window. Started by
// scripts/screenshot under Xvfb.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "gui/qt/dialogs.h"
#include "gui/qt/entryview.h"
#include "gui/qt/mainwindow.h"
#include "gui/qt/qttext.h"
#include "gui/qt/qttranslations.h"
#include "gui/qt/radiogroup.h"

using namespace vellimor;

namespace {

QString Suffix;
bool Ok = true;

void Settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void Shoot(QWidget& window, const QString& path) {
    Settle(300);
    // The screen as the X server shows it; the widget itself where there is
    // no real screen.
    QPixmap picture = window.screen()->grabWindow(
        0, window.frameGeometry().x(), window.frameGeometry().y(), window.frameGeometry().width(),
        window.frameGeometry().height());
    if (picture.isNull())
        picture = window.grab();
    const QString file = path + Suffix + ".png";
    const bool saved = picture.save(file);
    std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "could not write", qPrintable(file),
                picture.width(), picture.height());
    Ok &= saved;
}

// Qt's own message boxes; those of a kind in Shots are pictured before they
// are answered as the user would.
class TShootingDialogs : public TQtDialogs {
  public:
    struct TShot {
        TAskKind Kind;
        QString Name;
        bool Answer;
    };
    std::vector<TShot> Shots;

    bool Ask(QWidget* parent, const QString& text, TAskKind kind,
             TAskDefault defaultButton) override {
        for (const TShot& shot : Shots) {
            if (kind != shot.Kind)
                continue;
            QTimer::singleShot(0, [shot] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) {
                    Ok = false;
                    return;
                }
                Shoot(*box, shot.Name);
                box->button(shot.Answer ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            return TQtDialogs::Ask(parent, text, kind, defaultButton);
        }
        return true;
    }
    void Message(QWidget*, const QString& text) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        Ok = false;
    }
};

void ShootTabs(TForm1& form, const QString& out, const QString& when) {
    const char* names[] = {"sources", "destination", "log"};
    for (int i = 0; i < 3; ++i) {
        form.PageControl1->setCurrentIndex(i);
        Shoot(form, out + "/" + when + "-" + QString::number(i + 1) + "-" + names[i]);
    }
}

void RunToEnd(TForm1& form) {
    form.Button3->click();
    while (form.Model().Running())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void ShootEntry(TForm1& form, int row, const QString& path) {
    form.ListBox1->setCurrentRow(row);
    form.Model().EntryActivated(row);
    const auto views = form.findChildren<TEntryView*>();
    if (views.isEmpty()) {
        Ok = false;
        return;
    }
    Shoot(*views.back(), path);
    views.back()->close();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Vellimor");
    SetLanguage(UserLanguage());
    InstallQtTranslations(CurrentLanguage());
    QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: gui_screenshots OUTDIR [FILE|FOLDER...]\n");
        return 2;
    }
    const QString out = args.takeFirst();
    Suffix = qEnvironmentVariable("SHOT_SUFFIX");
    QDir().mkpath(out + "/converted");

    TShootingDialogs dialogs;
    // The in-place overwrite warning and the question that starts the run.
    dialogs.Shots = {{TAskKind::Warning, out + "/b-warning", false},
                     {TAskKind::Question, out + "/b-question", true}};
    TWindowSetup setup;
    setup.SettingsPath = CorePath(out + "/vellimor.dat");
    for (const QString& arg : args)
        setup.Arguments.push_back(CorePath(arg));
    setup.HomeFolder = CorePath(QDir::homePath());
    TForm1 form(std::move(setup), &dialogs);
    form.show();
    ShootTabs(form, out, "a");

    // The in-place overwrite warning, answered no: nothing runs.
    form.RadioGroup2->SetItemIndex(0);
    RunToEnd(form);
    // The run into the destination folder.
    dialogs.Shots.erase(dialogs.Shots.begin());
    form.RadioGroup1->SetItemIndex(2);
    form.RadioGroup2->SetItemIndex(1);
    form.Edit1->setText(QDir(out + "/converted").absolutePath());
    RunToEnd(form);
    ShootTabs(form, out, "c");

    const std::vector<std::string>& entries = form.Model().Sources().Entries();
    int plan = 0, failed = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (Q(entries[i]).contains("平面図"))
            plan = int(i);
        if (failed < 0 && form.Model().EntryReports().size() > i &&
            form.Model().EntryReports()[i].Outcome == TEntryOutcome::Failed)
            failed = int(i);
    }
    ShootEntry(form, plan, out + "/d-entry");
    if (failed >= 0)
        ShootEntry(form, failed, out + "/d-entry-failed");

    // A larger window: the list and the log grow.
    form.resize(900, 600);
    form.PageControl1->setCurrentIndex(0);
    Shoot(form, out + "/e-large-sources");
    form.PageControl1->setCurrentIndex(2);
    Shoot(form, out + "/e-large-log");
    form.close();
    return Ok ? 0 : 1;
}
