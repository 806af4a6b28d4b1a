// The main window of vellimor-gui: the source list and the start button, the
// destination settings and the log on three tabs, and a one-line status bar.
// The window holds no batch logic: the start button runs the core's batch run
// on a worker thread and shows what it reports.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "batch/batchrun.h"
#include "batch/settingsfile.h"
#include "batch/sourcelist.h"
#include "document/boundimages.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QThread;

namespace vellimor {

class TDialogs;
class TEntryView;
class TLogView;
class TRadioGroup;

// What the window is started with.
struct TFormSetup {
    QString SettingsPath;        // the settings file, read when shown, written when closed
    QStringList Arguments;       // command-line files and folders offered to the list
    TDialogs* Dialogs = nullptr; // questions and pickers; null for Qt's own dialogs
};

class TForm1 : public QMainWindow, private TBatchFrontEnd {
    Q_OBJECT

  public:
    // Sets the message catalogue's language from the environment
    // (UserLanguage), as the command line does at start-up.
    explicit TForm1(const TFormSetup& setup, QWidget* parent = nullptr);
    ~TForm1() override;

    // The controls, named as the handlers refer to them. Each comment gives
    // the caption the control shows (as BuildControls sets it) and its role.

    // The three tabs, tabbed at the bottom.
    QTabWidget* PageControl1;
    // "変換元の設定→変換開始" (source settings, start): the list and the start.
    QWidget* TabSheet1;
    // "変換先の設定" (destination settings): where the results go.
    QWidget* TabSheet2;
    // "変換ログ" (conversion log): the log of the last run.
    QWidget* TabSheet3;

    // "変換元ファイル一覧：" (source files): the heading of the source list.
    QLabel* Label1;
    // No caption; the source list's count, "N Files".
    QLabel* LabelA1;
    // The source list; double-clicking an entry opens its view (ShowEntry).
    QListWidget* ListBox1;
    // "追加(&A)" (add): adds the drawings picked in the open dialog.
    QPushButton* ButtonA;
    // "解除(&R)" (remove): removes the selected entries from the list.
    QPushButton* ButtonR;
    // "全解除(&C)" (remove all): empties the list once the user confirms.
    QPushButton* ButtonC;
    // "変換開始(&G)" (start): starts the batch run.
    QPushButton* Button3;
    // "終了(&X)" (exit): closes the window.
    QPushButton* Button4;

    // "変換先：" (destination): the heading of the destination mode.
    QLabel* Label2;
    // No caption; the destination mode: the source's folder, or Edit1's with "~n" or "n_".
    TRadioGroup* RadioGroup1;
    // "指定フォルダ：" (chosen folder): the heading of Edit1.
    QLabel* Label3;
    // The destination folder of RadioGroup1's second and third modes.
    QLineEdit* Edit1;
    // "参照" (browse): picks the folder of Edit1.
    QPushButton* Button1;
    // "変換先に同一ファイル名があった場合" (name taken): what becomes of the old file.
    TRadioGroup* RadioGroup2;
    // "移動先フォルダ：" (move folder): the heading of Edit2.
    QLabel* Label4;
    // The folder an earlier file is copied to under RadioGroup2's last mode.
    QLineEdit* Edit2;
    // "参照" (browse): picks the folder of Edit2.
    QPushButton* Button2;

    // The log of the run, one coloured line per entry or note (TabSheet3).
    TLogView* RichEdit1;
    // The one-line status bar below the tabs.
    QStatusBar* StatusBar1;

    // The handlers of the controls.
    void ButtonAClick();
    void ButtonRClick();
    void ButtonCClick();
    void Button1Click();
    void Button2Click();
    // Starts the batch run on a worker thread; RunFinished tells its end.
    void Button3Click();

    // Offers dropped or given paths to the list (a folder offers the
    // drawings directly inside it), then updates the count.
    void AddPaths(const QStringList& paths);
    // The list's entries, sorted.
    const TSourceList& Sources() const { return SourceList; }
    // True while a batch run is going on.
    bool Running() const { return Worker != nullptr; }
    // The private work folder of the bound images, with its trailing
    // separator: made when the window is shown, removed when it closes.
    const std::string& ImageFolder() const { return Images.WorkFolder(); }
    // The folder the open dialog starts in.
    const std::string& OpenFolder() const { return Stored.OpenFolder; }
    // The reports of the entries the last run took up, in list order.
    const std::vector<TEntryReport>& EntryReports() const { return Reports; }
    // Opens the view of the list's entry at row when the last run took it
    // up (as double-clicking it does) and answers it; else null.
    TEntryView* ShowEntry(int row);

  signals:
    // The run takes up the entry at 1-based position of total.
    void ProgressShown(int position, int total);
    // A run (or its settings check or confirmation) has ended.
    void RunFinished(TBatchOutcome outcome);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void FormShow();
    void FormClose();
    void UpdateFileCount();
    void PickFolder(QLineEdit* edit, const QString& title);
    void ReadControls();
    void PlaceOnScreen(int left, int top);
    void RunEnded(TBatchOutcome outcome);

    // The window's side of the run, called on the window's thread.
    void SetStatus(const std::string& text) override;
    void ClearLog() override;
    void AddLogLine(const std::string& text, TLogColour colour) override;
    void ReplaceEntryLine(const std::string& text, TLogColour colour) override;
    void SetProgress(int position, int total) override;
    bool Confirm(const std::string& text) override;
    bool ConfirmWarning(const std::string& text) override;
    void ShowMessage(const std::string& text, TBatchTab tab, TBatchField focus) override;
    bool AbortRequested() override;
    void EntryDone(const TEntryReport& report, const TTrimmedDrawing* trimmed) override;

    TFormSetup Setup;
    std::unique_ptr<TDialogs> OwnDialogs;
    TDialogs* Dialogs;
    TBindImageStore Images;
    std::unique_ptr<TJwwData> Doc;
    TSourceList SourceList;
    TWindowSettings Stored;
    bool Started = false;
    bool Closed = false;
    bool CloseAfterRun = false;
    QThread* Worker = nullptr;
    std::atomic<bool> AbortFlag{false};
    // What the last run told of its entries; pictures by list position.
    std::vector<TEntryReport> Reports;
    std::map<std::size_t, std::string> Pictures;
};

// The window's font: "ＭＳ ゴシック" where it is installed, else an installed
// Japanese font, at the given pixel height.
QFont WindowFont(int pixelHeight);

} // namespace vellimor

Q_DECLARE_METATYPE(vellimor::TBatchOutcome)
