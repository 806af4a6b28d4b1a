// The main window of vellimor-gui on Qt 6 Widgets: the source list and the
// start button, the destination settings and the log on three tabs, and a
// one-line status bar. It is a view of the window model: it builds its
// controls from the layout table, hands their events to the model's
// handlers and shows what the model tells it; every rule lives in the model.
#pragma once

#include <QMainWindow>
#include <memory>

#include "window/windowmodel.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace vellimor {

class TDialogs;
class TLayoutPage;
class TLogView;
class TRadioGroup;

class TForm1 : public QMainWindow, public TWindowView {
    Q_OBJECT

  public:
    // A window started with setup; dialogs answers its questions and
    // pickers (null for Qt's own dialogs).
    explicit TForm1(TWindowSetup setup, TDialogs* dialogs = nullptr, QWidget* parent = nullptr);
    // Stops a run still going (its questions answer No) and waits for it.
    ~TForm1() override;

    // The controls, named as the handlers refer to them. Each comment gives
    // the caption the control shows (from the layout table, window/windowlayout.h) and its role.

    // The three tabs, tabbed at the bottom.
    QTabWidget* PageControl1;
    // "変換元の設定→変換開始" (source settings, start): the list and the start.
    TLayoutPage* TabSheet1;
    // "変換先の設定" (destination settings): where the results go.
    TLayoutPage* TabSheet2;
    // "変換ログ" (conversion log): the log of the last run.
    TLayoutPage* TabSheet3;

    // "変換元ファイル一覧：" (source files): the heading of the source list.
    QLabel* Label1;
    // No caption; the source list's count, "N Files".
    QLabel* LabelA1;
    // The source list; double-clicking an entry opens its view.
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

    // The window's rules and state.
    TWindowModel& Model() { return *WindowModel; }

    // What the model asks of the window.
    void Wake() override;
    void ShowSources(const std::vector<std::string>& entries, const std::string& countText,
                     int scrollWidth) override;
    std::vector<int> SelectedSources() override;
    void ShowDestination(const TDestinationControls& controls) override;
    TDestinationControls ReadDestination() override;
    TWindowPlace Place() override;
    void SetPlace(const TWindowPlace& place) override;
    std::vector<TScreenArea> Screens() override;
    void SetStatus(const std::string& text) override;
    void ClearLog() override;
    void AddLogLine(const std::string& text, TLogColour colour) override;
    void ReplaceLastLogLine(const std::string& text, TLogColour colour) override;
    void ShowPage(TWindowPage page) override;
    void Focus(TWindowControl control) override;
    void SetBusy(bool busy) override;
    bool Ask(const std::string& text, TAskKind kind, TAskDefault defaultButton) override;
    void Tell(const std::string& text) override;
    std::vector<std::string> ChooseFiles(const std::string& title, const std::string& folder,
                                         const std::string& filterName,
                                         const std::string& pattern) override;
    std::string ChooseFolder(const std::string& title, const std::string& folder) override;
    void CancelDialog() override;
    void ShowEntry(const TEntryContent& content) override;
    void Close() override;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();

    std::unique_ptr<TDialogs> OwnDialogs;
    TDialogs* Dialogs;
    std::unique_ptr<TWindowModel> WindowModel;
    bool Busy = false;
};

// The window's font: "ＭＳ ゴシック" where it is installed, else an installed
// Japanese font, at the given pixel height.
QFont WindowFont(int pixelHeight);

} // namespace vellimor
