#include "gui/mainwindow.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

#include "batch/pathname.h"
#include "document/jwwdata.h"
#include "gui/dialogs.h"
#include "gui/entryview.h"
#include "gui/logview.h"
#include "gui/pagecontrol.h"
#include "gui/radiogroup.h"
#include "gui/threadfrontend.h"
#include "messages/language.h"

namespace vellimor {

namespace {

constexpr int ClientWidth = 463;
constexpr int ClientHeight = 364;
constexpr int FontHeight = 13;
// Rows are this high, or as high as the font's line where that is more
// (Noto CJK's line is 19 px at 13 px), so that no descender is cut off.
constexpr int ListItemHeight = 13;
// Low enough for the buttons at the bottom of the first page to fit.
constexpr int TabHeight = 22;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string S(const QString& text) {
    return text.toStdString();
}

// A path as the core takes it: absolute, with the system's separators.
std::string CorePath(const QString& path) {
    return S(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

QPushButton* Button(const QString& text, QWidget* parent, QRect place, int fontHeight = 0) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(place);
    if (fontHeight)
        button->setFont(WindowFont(fontHeight));
    return button;
}

QLabel* Label(const QString& text, QWidget* parent, QPoint place) {
    auto* label = new QLabel(text, parent);
    label->move(place);
    label->adjustSize();
    return label;
}

} // namespace

QFont WindowFont(int pixelHeight) {
    QFont font;
    font.setFamilies(
        {"ＭＳ ゴシック", "MS Gothic", "Noto Sans Mono CJK JP", "Noto Sans CJK JP", "IPAGothic"});
    font.setPixelSize(pixelHeight);
    return font;
}

TForm1::TForm1(const TFormSetup& setup, QWidget* parent)
    : QMainWindow(parent), Setup(setup), Dialogs(setup.Dialogs) {
    if (!Dialogs) {
        OwnDialogs = std::make_unique<TQtDialogs>();
        Dialogs = OwnDialogs.get();
    }
    // The catalogue's texts (an entry's figures, the captions of its picture)
    // in the language the environment asks for, as on the command line.
    SetLanguage(UserLanguage());
    setWindowTitle("Vellimor Ver.1.04");
    setFont(WindowFont(FontHeight));
    BuildControls();
    setFixedSize(ClientWidth, ClientHeight);
}

TForm1::~TForm1() {
    if (Worker) {
        // Questions of the run wait for this thread, so keep answering them.
        AbortFlag = true;
        while (!Worker->isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        Worker->wait();
        delete Worker;
        qApp->removeEventFilter(this);
    }
    if (Started && !Closed) {
        TBatchRun(*Doc, *this).ReleaseDrawing();
        Doc.reset();
        Images.RemoveWorkFolder();
    }
}

void TForm1::BuildControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);

    StatusBar1 = new QStatusBar(client);
    StatusBar1->setGeometry(0, 345, 463, 19);
    StatusBar1->setSizeGripEnabled(false);

    PageControl1 = new TPageControl(TabHeight, client);
    PageControl1->setGeometry(0, 0, 463, 345);

    TabSheet1 = new QWidget;
    PageControl1->addTab(TabSheet1, "変換元の設定→変換開始");
    Label1 = Label("変換元ファイル一覧：", TabSheet1, {8, 4});
    LabelA1 = new QLabel(TabSheet1);
    LabelA1->setGeometry(200, 8, 250, 13);
    LabelA1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ListBox1 = new QListWidget(TabSheet1);
    ListBox1->setGeometry(8, 24, 441, 249);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ShowEntry(ListBox1->row(item)); });
    ButtonA = Button("追加(&A)", TabSheet1, {8, 280, 65, 33});
    ButtonR = Button("解除(&R)", TabSheet1, {80, 280, 65, 33});
    ButtonC = Button("全解除(&C)", TabSheet1, {152, 280, 73, 33});
    Button3 = Button("変換開始(&G)", TabSheet1, {232, 280, 121, 33}, 16);
    Button4 = Button("終了(&X)", TabSheet1, {360, 280, 89, 33}, 16);

    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet2, "変換先の設定");
    Label2 = Label("変換先：", TabSheet2, {8, 4});
    RadioGroup1 = new TRadioGroup(QString(),
                                  {"同じフォルダに作成",
                                   "指定フォルダに作成（同一ファイル名の後に~番号を付加）",
                                   "指定フォルダに作成（全ファイル名の先頭に番号_を付加）"},
                                  TabSheet2);
    RadioGroup1->setGeometry(8, 20, 433, 85);
    RadioGroup1->setFont(WindowFont(12));
    RadioGroup1->SetItemIndex(0);
    Label3 = Label("指定フォルダ：", TabSheet2, {8, 112});
    Edit1 = new QLineEdit(TabSheet2);
    Edit1->setGeometry(8, 128, 385, 21);
    Button1 = Button("参照", TabSheet2, {400, 126, 41, 25});
    RadioGroup2 = new TRadioGroup("変換先に同一ファイル名があった場合",
                                  {"上書き", "以前のファイルをBAKにする",
                                   "以前のファイルをBK1～BK5にする(BK1:直前、BK5:古)",
                                   "以前のファイルを移動先フォルダへ上書きコピー"},
                                  TabSheet2);
    RadioGroup2->setGeometry(8, 160, 433, 105);
    RadioGroup2->SetItemIndex(1);
    Label4 = Label("移動先フォルダ：", TabSheet2, {8, 268});
    Edit2 = new QLineEdit(TabSheet2);
    Edit2->setGeometry(8, 284, 385, 21);
    Button2 = Button("参照", TabSheet2, {400, 283, 41, 25});

    TabSheet3 = new QWidget;
    PageControl1->addTab(TabSheet3, "変換ログ");
    RichEdit1 = new TLogView(TabSheet3);
    auto* logLayout = new QVBoxLayout(TabSheet3);
    logLayout->setContentsMargins(0, 0, 0, 0);
    logLayout->addWidget(RichEdit1);
    PageControl1->setCurrentIndex(0);

    connect(ButtonA, &QPushButton::clicked, this, &TForm1::ButtonAClick);
    connect(ButtonR, &QPushButton::clicked, this, &TForm1::ButtonRClick);
    connect(ButtonC, &QPushButton::clicked, this, &TForm1::ButtonCClick);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &QWidget::close);
}

// ---- Start-up and shut-down -------------------------------------------------

void TForm1::showEvent(QShowEvent* event) {
    if (!Started)
        FormShow();
    QMainWindow::showEvent(event);
}

void TForm1::FormShow() {
    Started = true;
    setAcceptDrops(true);
    LabelA1->clear();
    // The bound images of the drawing in hand go into a private work folder
    // of this process, not into a folder beside the program.
    Images.CreateWorkFolder();
    Doc = std::make_unique<TJwwData>(Images);

    Stored = TWindowSettings();
    Stored.OpenFolder = NormaliseFolder(CorePath(QDir::homePath()));
    LoadSettings(S(Setup.SettingsPath), Stored);
    PlaceOnScreen(Stored.Left, Stored.Top);
    RadioGroup1->SetItemIndex(Stored.DestMode);
    Edit1->setText(Q(Stored.DestFolder));
    RadioGroup2->SetItemIndex(Stored.CollisionMode);
    Edit2->setText(Q(Stored.MoveFolder));

    SourceList.Clear();
    AddPaths(Setup.Arguments);
}

void TForm1::PlaceOnScreen(int left, int top) {
    // Enough of the window to grab it by its caption must be on some screen.
    const QRect wanted(QPoint(left, top), size());
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect seen = screen->availableGeometry().intersected(wanted);
        if (seen.width() >= 64 && seen.height() >= 24) {
            move(left, top);
            return;
        }
    }
    const TWindowSettings defaults;
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    QPoint place = primary.topLeft() + QPoint(defaults.Left, defaults.Top);
    if (!primary.contains(QRect(place, size())))
        place = primary.topLeft();
    move(place);
}

void TForm1::ReadControls() {
    Stored.Left = pos().x();
    Stored.Top = pos().y();
    Stored.DestMode = RadioGroup1->ItemIndex() < 0 ? 0 : RadioGroup1->ItemIndex();
    Stored.CollisionMode = RadioGroup2->ItemIndex() < 0 ? 1 : RadioGroup2->ItemIndex();
    Stored.DestFolder = NormaliseFolder(S(Edit1->text()));
    Stored.MoveFolder = NormaliseFolder(S(Edit2->text()));
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (Running()) {
        // The run stops between two files, so no file is left half-written.
        event->ignore();
        if (!CloseAfterRun &&
            Dialogs->Question(this, "変換中です。変換中のファイルを保存してから中断し、終了します。"
                                    "よろしいですか？")) {
            CloseAfterRun = true;
            AbortFlag = true;
        }
        return;
    }
    if (Started && !Closed)
        FormClose();
    event->accept();
}

void TForm1::FormClose() {
    Closed = true;
    ReadControls();
    QDir().mkpath(QFileInfo(Setup.SettingsPath).absolutePath());
    SaveSettings(S(Setup.SettingsPath), Stored);
    TBatchRun(*Doc, *this).ReleaseDrawing();
    Doc.reset();
    Images.RemoveWorkFolder();
}

// ---- The source list ---------------------------------------------------------

void TForm1::AddPaths(const QStringList& paths) {
    for (const QString& path : paths) {
        if (!path.isEmpty())
            SourceList.OfferPath(CorePath(path));
    }
    UpdateFileCount();
}

void TForm1::UpdateFileCount() {
    // Every row as wide as the widest entry gives the list its scroll width.
    const int width = SourceList.ScrollWidth(FontHeight);
    const int height = std::max(ListItemHeight, ListBox1->fontMetrics().height());
    ListBox1->clear();
    for (const std::string& entry : SourceList.Entries()) {
        auto* item = new QListWidgetItem(Q(entry), ListBox1);
        item->setSizeHint(QSize(width, height));
    }
    LabelA1->setText(QString::number(SourceList.Count()) + " Files");
    LabelA1->repaint();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    AddPaths(paths);
    event->acceptProposedAction();
}

void TForm1::ButtonAClick() {
    const QStringList files = Dialogs->OpenFiles(this, "変換ファイル選択", Q(Stored.OpenFolder),
                                                 "Jw_cad図面ファイル(*.jww)");
    if (files.isEmpty())
        return;
    for (const QString& file : files)
        SourceList.Offer(CorePath(file));
    UpdateFileCount();
    Stored.OpenFolder = FolderPart(CorePath(files.first()));
}

void TForm1::ButtonRClick() {
    std::vector<int> rows;
    for (const QModelIndex& index : ListBox1->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    if (rows.empty())
        return;
    SourceList.RemoveAt(rows);
    UpdateFileCount();
}

void TForm1::ButtonCClick() {
    if (!Dialogs->Question(this, "変換元ファイル一覧を全て解除します。よろしいですか？"))
        return;
    SourceList.Clear();
    UpdateFileCount();
}

void TForm1::PickFolder(QLineEdit* edit, const QString& title) {
    const QString folder = Dialogs->PickFolder(this, title, edit->text());
    if (folder.isEmpty())
        return;
    edit->setText(Q(NormaliseFolder(CorePath(folder))));
}

void TForm1::Button1Click() {
    PickFolder(Edit1, "変換先フォルダの指定");
}

void TForm1::Button2Click() {
    PickFolder(Edit2, "移動先フォルダの指定");
}

// ---- The batch run -----------------------------------------------------------

void TForm1::Button3Click() {
    if (Running() || !Doc)
        return;
    TBatchSettings settings;
    settings.DestMode = RadioGroup1->ItemIndex();
    settings.CollisionMode = RadioGroup2->ItemIndex();
    settings.DestFolder = S(Edit1->text());
    settings.MoveFolder = S(Edit2->text());
    settings.Jobs = 0; // one drawing per processor at a time, as the command line
    const std::vector<std::string> entries = SourceList.Entries();

    AbortFlag = false;
    Reports.clear();
    Pictures.clear();
    auto outcome = std::make_shared<TBatchOutcome>(TBatchOutcome::Invalid);
    Worker = QThread::create([this, settings, entries, outcome] {
        TThreadFrontEnd frontEnd(*this, this, [this](std::size_t position, const std::string& svg) {
            Pictures[position] = svg;
        });
        TBatchRun run(*Doc, frontEnd);
        run.Settings = settings;
        run.Entries = entries;
        *outcome = run.Run();
    });
    connect(Worker, &QThread::finished, this, [this, outcome] { RunEnded(*outcome); });
    // Until the run ends the window takes no input but Esc.
    qApp->installEventFilter(this);
    Worker->start();
}

void TForm1::RunEnded(TBatchOutcome outcome) {
    Worker->wait();
    delete Worker;
    Worker = nullptr;
    qApp->removeEventFilter(this);
    emit RunFinished(outcome);
    if (CloseAfterRun)
        close();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!Running() || !widget || widget->window() != this)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            AbortFlag = true;
        return true;
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

void TForm1::SetStatus(const std::string& text) {
    StatusBar1->showMessage(Q(text));
}

void TForm1::ClearLog() {
    PageControl1->setCurrentWidget(TabSheet3);
    RichEdit1->Clear();
}

void TForm1::AddLogLine(const std::string& text, TLogColour colour) {
    RichEdit1->AddLine(Q(text), LogColour(colour));
}

void TForm1::ReplaceEntryLine(const std::string& text, TLogColour colour) {
    RichEdit1->ReplaceLastLine(Q(text), LogColour(colour));
}

void TForm1::EntryDone(const TEntryReport& report, const TTrimmedDrawing*) {
    Reports.push_back(report);
}

TEntryView* TForm1::ShowEntry(int row) {
    if (Running() || row < 0 || std::size_t(row) >= SourceList.Entries().size())
        return nullptr;
    const std::string& source = SourceList.Entries()[std::size_t(row)];
    for (const TEntryReport& report : Reports) {
        if (report.Source != source)
            continue;
        const auto picture = Pictures.find(report.Position);
        auto* view = new TEntryView(
            report, picture == Pictures.end() ? std::string() : picture->second, this);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->show();
        return view;
    }
    return nullptr;
}

void TForm1::SetProgress(int position, int total) {
    emit ProgressShown(position, total);
}

bool TForm1::Confirm(const std::string& text) {
    return Dialogs->Question(this, Q(text));
}

bool TForm1::ConfirmWarning(const std::string& text) {
    return Dialogs->Warning(this, Q(text));
}

void TForm1::ShowMessage(const std::string& text, TBatchTab tab, TBatchField focus) {
    Dialogs->Message(this, Q(text));
    QWidget* const pages[] = {TabSheet1, TabSheet2, TabSheet3};
    PageControl1->setCurrentWidget(pages[int(tab)]);
    QWidget* const fields[] = {ListBox1, Edit1, Edit2};
    fields[int(focus)]->setFocus();
}

bool TForm1::AbortRequested() {
    return AbortFlag;
}

} // namespace vellimor
