#include "gui/qt/mainwindow.h"

#include <algorithm>
#include <map>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/qt/dialogs.h"
#include "gui/qt/entryview.h"
#include "gui/qt/layoutpage.h"
#include "gui/qt/logview.h"
#include "gui/qt/pagecontrol.h"
#include "gui/qt/qttext.h"
#include "gui/qt/radiogroup.h"

namespace vellimor {

namespace {

// The window's font height; controls of another height set their own.
constexpr int FontHeight = 13;
// Rows are this high, or as high as the font's line where that is more
// (Noto CJK's line is 19 px at 13 px), so that no descender is cut off.
constexpr int ListItemHeight = 13;
// Low enough for the buttons at the bottom of the first page to fit.
constexpr int TabHeight = 22;

// A control as the table describes it, on page.
QWidget* MakeControl(const TControlSpec& spec, QWidget* page) {
    const QString caption = Q(spec.Caption);
    switch (spec.Kind) {
    case TControlKind::Label:
        return new QLabel(caption, page);
    case TControlKind::CountLabel: {
        auto* label = new QLabel(page);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    }
    case TControlKind::List: {
        auto* list = new QListWidget(page);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setUniformItemSizes(true);
        list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        return list;
    }
    case TControlKind::Button:
        return new QPushButton(caption, page);
    case TControlKind::RadioGroup: {
        QStringList items;
        for (const std::string& item : spec.Items)
            items << Q(item);
        auto* group = new TRadioGroup(caption, items, page);
        const TDestinationControls defaults;
        group->SetItemIndex(spec.Id == TControlId::RadioGroup1 ? defaults.DestMode
                                                               : defaults.CollisionMode);
        return group;
    }
    case TControlKind::Edit:
        return new QLineEdit(page);
    case TControlKind::Log:
        return new TLogView(page);
    }
    return nullptr;
}

} // namespace

QFont WindowFont(int pixelHeight) {
    QFont font;
    font.setFamilies(
        {"ＭＳ ゴシック", "MS Gothic", "Noto Sans Mono CJK JP", "Noto Sans CJK JP", "IPAGothic"});
    font.setPixelSize(pixelHeight);
    return font;
}

TForm1::TForm1(TWindowSetup setup, TDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), Dialogs(dialogs) {
    if (!Dialogs) {
        OwnDialogs = std::make_unique<TQtDialogs>();
        Dialogs = OwnDialogs.get();
    }
    WindowModel = std::make_unique<TWindowModel>(*this, std::move(setup));
    setWindowTitle(Q(WindowCaption()));
    setFont(WindowFont(FontHeight));
    BuildControls();
    setMinimumSize(MinimumClientWidth, MinimumClientHeight);
    resize(OpeningClientWidth(), DefaultClientHeight);
    // A stop signal is seen within a tenth of a second, also while a
    // dialog's own loop runs.
    auto* stopSignals = new QTimer(this);
    connect(stopSignals, &QTimer::timeout, this, [this] { WindowModel->PollStopSignals(); });
    stopSignals->start(100);
}

TForm1::~TForm1() {
    // The model waits for a run still going, whose calls come here.
    WindowModel.reset();
    if (Busy)
        qApp->removeEventFilter(this);
}

void TForm1::BuildControls() {
    auto* client = new QWidget(this);
    setCentralWidget(client);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    PageControl1 = new TPageControl(TabHeight, client);
    TabSheet1 = new TLayoutPage;
    TabSheet2 = new TLayoutPage;
    TabSheet3 = new TLayoutPage;
    PageControl1->addTab(TabSheet1, Q(PageCaption(TWindowPage::Sources)));
    PageControl1->addTab(TabSheet2, Q(PageCaption(TWindowPage::Destination)));
    PageControl1->addTab(TabSheet3, Q(PageCaption(TWindowPage::Log)));
    PageControl1->setCurrentIndex(0);
    column->addWidget(PageControl1, 1);

    StatusBar1 = new QStatusBar(client);
    StatusBar1->setFixedHeight(StatusBarHeight);
    column->addWidget(StatusBar1);

    // Every control as the table describes it, then each under its name.
    std::map<TControlId, QWidget*> built;
    for (const TControlSpec& spec : WindowControls()) {
        TLayoutPage* const page = spec.Page == TWindowPage::Sources       ? TabSheet1
                                  : spec.Page == TWindowPage::Destination ? TabSheet2
                                                                          : TabSheet3;
        QWidget* control = MakeControl(spec, page);
        if (spec.FontHeight != FontHeight)
            control->setFont(WindowFont(spec.FontHeight));
        page->Place(control, spec);
        built[spec.Id] = control;
    }
    using C = TControlId;
    auto as = [&built]<class T>(T*& control, TControlId id) {
        control = static_cast<T*>(built.at(id));
    };
    as(Label1, C::Label1);
    as(LabelA1, C::LabelA1);
    as(ListBox1, C::ListBox1);
    as(ButtonA, C::ButtonA);
    as(ButtonR, C::ButtonR);
    as(ButtonC, C::ButtonC);
    as(Button3, C::Button3);
    as(Button4, C::Button4);
    as(Label2, C::Label2);
    as(RadioGroup1, C::RadioGroup1);
    as(Label3, C::Label3);
    as(Edit1, C::Edit1);
    as(Button1, C::Button1);
    as(RadioGroup2, C::RadioGroup2);
    as(Label4, C::Label4);
    as(Edit2, C::Edit2);
    as(Button2, C::Button2);
    as(RichEdit1, C::RichEdit1);

    TWindowModel* m = WindowModel.get();
    const std::pair<QPushButton*, void (TWindowModel::*)()> handlers[] = {
        {ButtonA, &TWindowModel::ButtonAClick}, {ButtonR, &TWindowModel::ButtonRClick},
        {ButtonC, &TWindowModel::ButtonCClick}, {Button1, &TWindowModel::Button1Click},
        {Button2, &TWindowModel::Button2Click}, {Button3, &TWindowModel::Button3Click},
    };
    for (const auto& [button, handler] : handlers)
        connect(button, &QPushButton::clicked, this, [m, handler] { (m->*handler)(); });
    connect(Button4, &QPushButton::clicked, this, &QWidget::close);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { WindowModel->EntryActivated(ListBox1->row(item)); });
}

// ---- Events to the model -------------------------------------------------------

void TForm1::showEvent(QShowEvent* event) {
    setAcceptDrops(true);
    WindowModel->FormShow(); // does its work the first time only
    QMainWindow::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (WindowModel->CloseRequested())
        event->accept();
    else
        event->ignore();
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths.push_back(CorePath(url.toLocalFile()));
    }
    WindowModel->Drop(paths);
    event->acceptProposedAction();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // While a run goes on the window takes no input but Esc; closing comes
    // to closeEvent.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!Busy || !widget || widget->window() != this)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            WindowModel->Escape();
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

// ---- What the model asks of the window ----------------------------------------

void TForm1::Wake() {
    // From any thread: the model's Deliver runs on the window's thread.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (WindowModel)
                WindowModel->Deliver();
        },
        Qt::QueuedConnection);
}

void TForm1::ShowSources(const std::vector<std::string>& entries, const std::string& countText,
                         int scrollWidth) {
    // Every row as wide as the widest entry gives the list its scroll width.
    const int height = std::max(ListItemHeight, ListBox1->fontMetrics().height());
    ListBox1->clear();
    for (const std::string& entry : entries) {
        auto* item = new QListWidgetItem(Q(entry), ListBox1);
        item->setSizeHint(QSize(scrollWidth, height));
    }
    LabelA1->setText(Q(countText));
    LabelA1->repaint();
}

std::vector<int> TForm1::SelectedSources() {
    std::vector<int> rows;
    for (const QModelIndex& index : ListBox1->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TForm1::ShowDestination(const TDestinationControls& controls) {
    RadioGroup1->SetItemIndex(controls.DestMode);
    RadioGroup2->SetItemIndex(controls.CollisionMode);
    Edit1->setText(Q(controls.DestFolder));
    Edit2->setText(Q(controls.MoveFolder));
}

TDestinationControls TForm1::ReadDestination() {
    return {RadioGroup1->ItemIndex(), RadioGroup2->ItemIndex(), S(Edit1->text()), S(Edit2->text())};
}

TWindowPlace TForm1::Place() {
    if (isMaximized() || isFullScreen()) {
        // The place it goes back to, which normalGeometry gives without its frame.
        const QRect normal = normalGeometry();
        const QPoint frame = geometry().topLeft() - frameGeometry().topLeft();
        return {normal.x() - frame.x(), normal.y() - frame.y(), normal.width(), normal.height()};
    }
    return {pos().x(), pos().y(), width(), height()};
}

void TForm1::SetPlace(const TWindowPlace& place) {
    resize(place.Width, place.Height);
    move(place.Left, place.Top);
}

std::vector<TScreenArea> TForm1::Screens() {
    // The primary screen first.
    std::vector<TScreenArea> areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    auto add = [&](QScreen* screen) {
        const QRect r = screen->availableGeometry();
        areas.push_back({r.x(), r.y(), r.width(), r.height()});
    };
    if (primary)
        add(primary);
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            add(screen);
    }
    return areas;
}

void TForm1::SetStatus(const std::string& text) {
    StatusBar1->showMessage(Q(text));
}

void TForm1::ClearLog() {
    RichEdit1->Clear();
}

void TForm1::AddLogLine(const std::string& text, TLogColour colour) {
    RichEdit1->AddLine(Q(text), LogColour(colour));
}

void TForm1::ReplaceLastLogLine(const std::string& text, TLogColour colour) {
    RichEdit1->ReplaceLastLine(Q(text), LogColour(colour));
}

void TForm1::ShowPage(TWindowPage page) {
    QWidget* const pages[] = {TabSheet1, TabSheet2, TabSheet3};
    PageControl1->setCurrentWidget(pages[int(page)]);
}

void TForm1::Focus(TWindowControl control) {
    QWidget* const fields[] = {ListBox1, Edit1, Edit2};
    fields[int(control)]->setFocus();
}

void TForm1::SetBusy(bool busy) {
    if (busy == Busy)
        return;
    Busy = busy;
    if (busy)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TForm1::Ask(const std::string& text, TAskKind kind, TAskDefault defaultButton) {
    return Dialogs->Ask(this, Q(text), kind, defaultButton);
}

void TForm1::Tell(const std::string& text) {
    Dialogs->Message(this, Q(text));
}

std::vector<std::string> TForm1::ChooseFiles(const std::string& title, const std::string& folder,
                                             const std::string& filterName, const std::string&) {
    // Qt takes the pattern from the filter's name, "(*.jww)".
    std::vector<std::string> files;
    for (const QString& file : Dialogs->OpenFiles(this, Q(title), Q(folder), Q(filterName)))
        files.push_back(CorePath(file));
    return files;
}

std::string TForm1::ChooseFolder(const std::string& title, const std::string& folder) {
    return CorePath(Dialogs->PickFolder(this, Q(title), Q(folder)));
}

void TForm1::CancelDialog() {
    // The dialogs open over the window, the topmost first; each returns
    // from its exec once this call is back in its loop.
    while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        dialog->reject();
        if (QApplication::activeModalWidget() == dialog)
            break;
    }
}

void TForm1::ShowEntry(const TEntryContent& content) {
    auto* view = new TEntryView(content, this);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
}

void TForm1::Close() {
    close();
}

} // namespace vellimor
