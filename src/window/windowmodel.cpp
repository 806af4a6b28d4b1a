#include "window/windowmodel.h"

#include <algorithm>
#include <cstdint>

#include "batch/detailtext.h"
#include "batch/pathname.h"
#include "document/jwwdata.h"
#include "messages/messages.h"
#include "platform/filestatus.h"
#include "platform/folder.h"
#include "platform/signals.h"

namespace vellimor {

namespace {

// The list's font height, from which its scroll width is reckoned.
constexpr int ListFontHeight = 13;
// The entry view breaks its detail into lines of at most this many columns.
constexpr int EntryViewColumns = 64;
// At least this much of a window on some screen lets the user grab it by
// its caption.
constexpr int GrabWidth = 64;
constexpr int GrabHeight = 24;

// The page and the control a settings message sends the user to.
TWindowPage PageOf(TSettingField field) {
    return field == TSettingField::Sources ? TWindowPage::Sources : TWindowPage::Destination;
}

TWindowControl ControlOf(TSettingField field) {
    switch (field) {
    case TSettingField::Sources:
        return TWindowControl::SourceList;
    case TSettingField::DestFolder:
        return TWindowControl::DestFolder;
    case TSettingField::MoveFolder:
        return TWindowControl::MoveFolder;
    }
    return TWindowControl::SourceList;
}

// Makes folder and every missing folder above it.
void MakeFolderPath(std::string folder) {
    while (!folder.empty() && (folder.back() == '/' || folder.back() == PathSeparator))
        folder.pop_back();
    if (folder.empty() || platform::FolderExists(folder))
        return;
    MakeFolderPath(FolderPart(folder));
    platform::MakeFolder(folder);
}

// In 64 bits: a stored position may be as large as an int holds.
bool Overlaps(const TScreenArea& screen, const TWindowPlace& place) {
    using W = int64_t;
    const W left = std::max<W>(screen.Left, place.Left);
    const W top = std::max<W>(screen.Top, place.Top);
    const W right = std::min(W(screen.Left) + screen.Width, W(place.Left) + place.Width);
    const W bottom = std::min(W(screen.Top) + screen.Height, W(place.Top) + place.Height);
    return right - left >= GrabWidth && bottom - top >= GrabHeight;
}

} // namespace

TWindowModel::TWindowModel(TWindowView& view, TWindowSetup setup)
    : View(view), Setup(std::move(setup)) {}

TWindowModel::~TWindowModel() {
    if (Worker.joinable()) {
        AbortFlag = true;
        Bridge->Detach();
        Worker.join();
    }
    if (Started && !Closed) {
        TBatchRun(*Doc, *this).ReleaseDrawing();
        Doc.reset();
        Images.RemoveWorkFolder();
    }
}

// ---- Start-up and shut-down -------------------------------------------------

void TWindowModel::FormShow() {
    if (Started)
        return;
    Started = true;
    // The bound images of the drawing in hand go into a private work folder
    // of this process, not into a folder beside the program.
    Images.CreateWorkFolder();
    Doc = std::make_unique<TJwwData>(Images);

    Settings = TWindowSettings();
    Settings.Width = OpeningClientWidth();
    Settings.OpenFolder = NormaliseFolder(Setup.HomeFolder);
    LoadSettings(Setup.SettingsPath, Settings);
    PlaceWindow();
    View.ShowDestination(
        {Settings.DestMode, Settings.CollisionMode, Settings.DestFolder, Settings.MoveFolder});

    // Names that are not drawings stay in the list, so that the run reports
    // them, as the command line does; folders bring the drawings inside.
    SourceList.Clear();
    for (const std::string& path : Setup.Arguments) {
        if (path.empty())
            continue;
        if (platform::FolderExists(path))
            SourceList.OfferPath(path);
        else
            SourceList.Keep(path);
    }
    ShowSourceList();
}

void TWindowModel::PlaceWindow() {
    TWindowPlace wanted{Settings.Left, Settings.Top, Settings.Width, Settings.Height};
    const std::vector<TScreenArea> screens = View.Screens();
    const bool seen = std::any_of(screens.begin(), screens.end(),
                                  [&](const TScreenArea& s) { return Overlaps(s, wanted); });
    if (!seen && !screens.empty()) {
        // Where the window opens by default, on the first screen, or its
        // corner when even that does not fit.
        const TWindowSettings defaults;
        const TScreenArea& primary = screens.front();
        wanted.Left = primary.Left + defaults.Left;
        wanted.Top = primary.Top + defaults.Top;
        if (wanted.Left + wanted.Width > primary.Left + primary.Width ||
            wanted.Top + wanted.Height > primary.Top + primary.Height) {
            wanted.Left = primary.Left;
            wanted.Top = primary.Top;
        }
    }
    View.SetPlace(wanted);
}

void TWindowModel::ReadControls() {
    const TWindowPlace place = View.Place();
    Settings.Left = place.Left;
    Settings.Top = place.Top;
    Settings.Width = std::max(place.Width, MinimumClientWidth);
    Settings.Height = std::max(place.Height, MinimumClientHeight);
    const TDestinationControls c = View.ReadDestination();
    Settings.DestMode = c.DestMode < 0 ? 0 : c.DestMode;
    Settings.CollisionMode = c.CollisionMode < 0 ? 1 : c.CollisionMode;
    Settings.DestFolder = NormaliseFolder(c.DestFolder);
    Settings.MoveFolder = NormaliseFolder(c.MoveFolder);
}

bool TWindowModel::CloseRequested() {
    if (Running()) {
        // The run stops between two files, so no file is left half-written.
        if (!CloseAfterRun && Ask(Message(TMessage::WindowCloseDuringRun), TAskKind::Question,
                                       TAskDefault::Yes)) {
            CloseAfterRun = true;
            AbortFlag = true;
        }
        return false;
    }
    if (Started && !Closed)
        FormClose();
    return true;
}

bool TWindowModel::StopWithoutAsking() {
    Stopping = true;
    // The question would hold the stop until someone answers it.
    if (OpenDialogs > 0)
        View.CancelDialog();
    if (!Running())
        return true;
    CloseAfterRun = true;
    AbortFlag = true;
    // A question of the run waiting on the window's thread below this call
    // (the session's end comes inside the message box's loop) is answered
    // at once, so that the run can end while this call waits for it.
    Bridge->Refuse();
    return false;
}

void TWindowModel::PollStopSignals() {
    if (StopSignalled || platform::InterruptCount() == 0)
        return;
    StopSignalled = true;
    if (StopWithoutAsking())
        View.Close();
}

void TWindowModel::FormClose() {
    Closed = true;
    ReadControls();
    MakeFolderPath(FolderPart(Setup.SettingsPath));
    SaveSettings(Setup.SettingsPath, Settings);
    TBatchRun(*Doc, *this).ReleaseDrawing();
    Doc.reset();
    Images.RemoveWorkFolder();
}

// ---- The source list ---------------------------------------------------------

void TWindowModel::ShowSourceList() {
    View.ShowSources(SourceList.Entries(), FileCountText(std::size_t(SourceList.Count())),
                     SourceList.ScrollWidth(ListFontHeight));
}

void TWindowModel::AddPaths(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (!path.empty())
            SourceList.OfferPath(path);
    }
    ShowSourceList();
}

void TWindowModel::Drop(const std::vector<std::string>& paths) {
    if (!Running())
        AddPaths(paths);
}

void TWindowModel::ButtonAClick() {
    if (Running())
        return;
    const std::vector<std::string> files =
        ChooseFiles(Message(TMessage::WindowOpenTitle), Settings.OpenFolder,
                         Message(TMessage::WindowOpenFilter), ".jww");
    if (files.empty())
        return;
    for (const std::string& file : files)
        SourceList.Offer(file);
    ShowSourceList();
    Settings.OpenFolder = FolderPart(files.front());
}

void TWindowModel::ButtonRClick() {
    if (Running())
        return;
    const std::vector<int> rows = View.SelectedSources();
    if (rows.empty())
        return;
    SourceList.RemoveAt(rows);
    ShowSourceList();
}

void TWindowModel::ButtonCClick() {
    if (Running() ||
        !Ask(Message(TMessage::WindowClearQuestion), TAskKind::Question, TAskDefault::Yes))
        return;
    SourceList.Clear();
    ShowSourceList();
}

void TWindowModel::PickFolder(bool destination) {
    if (Running())
        return;
    TDestinationControls c = View.ReadDestination();
    std::string& field = destination ? c.DestFolder : c.MoveFolder;
    const std::string folder = ChooseFolder(
        Message(destination ? TMessage::WindowDestFolderTitle : TMessage::WindowMoveFolderTitle),
        field);
    if (folder.empty())
        return;
    field = NormaliseFolder(folder);
    View.ShowDestination(c);
}

void TWindowModel::Button1Click() {
    PickFolder(true);
}

void TWindowModel::Button2Click() {
    PickFolder(false);
}

// ---- The batch run -----------------------------------------------------------

void TWindowModel::Button3Click() {
    if (Running() || !Doc)
        return;
    const TDestinationControls c = View.ReadDestination();
    TBatchSettings settings;
    settings.DestMode = c.DestMode;
    settings.CollisionMode = c.CollisionMode;
    settings.DestFolder = c.DestFolder;
    settings.MoveFolder = c.MoveFolder;
    settings.Jobs = 0; // one drawing per processor at a time, as the command line
    settings.ExplodeMemoryLimit = Setup.ExplodeMemoryLimit;
    const std::vector<std::string> entries = SourceList.Entries();

    AbortFlag = false;
    Reports.clear();
    EntryLines.clear();
    Pictures.clear();
    Bridge = std::make_unique<TRunBridge>(
        static_cast<TBatchFrontEnd&>(*this), [view = &View] { view->Wake(); },
        [this](std::size_t position, std::shared_ptr<const TPictureScene> scene) {
            Pictures[position] = std::move(scene);
        },
        Setup.PictureLimits);
    View.SetBusy(true);
    Worker = std::thread([this, settings, entries] {
        TBatchRun run(*Doc, *Bridge);
        run.Settings = settings;
        run.Entries = entries;
        LastOutcome = run.Run();
        Bridge->Post([this] { RunEnded(); });
    });
}

void TWindowModel::RunEnded() {
    Worker.join();
    // The bridge is still delivering this call: it goes once it returns.
    std::unique_ptr<TRunBridge> done = std::move(Bridge);
    Finished.push_back(std::move(done));
    View.SetBusy(false);
    if (CloseAfterRun)
        View.Close();
}

void TWindowModel::Deliver() {
    // A call may show a dialog whose message loop delivers again; the
    // bridge of an ended run goes only once no call of it is on the stack.
    ++Delivering;
    if (Bridge)
        Bridge->Deliver();
    if (--Delivering == 0)
        Finished.clear();
}

void TWindowModel::Escape() {
    if (Running())
        AbortFlag = true;
}

void TWindowModel::SetStatus(const std::string& text) {
    View.SetStatus(text);
}

void TWindowModel::ClearLog() {
    View.ShowPage(TWindowPage::Log);
    View.ClearLog();
}

void TWindowModel::AddLogLine(const std::string& text, TLogColour colour) {
    EntryLine = text;
    EntryColour = colour;
    View.AddLogLine(text, colour);
}

void TWindowModel::ReplaceEntryLine(const std::string& text, TLogColour colour) {
    EntryLine = text;
    EntryColour = colour;
    View.ReplaceLastLogLine(text, colour);
}

bool TWindowModel::Confirm(const std::string& text) {
    return Ask(text, TAskKind::Question, TAskDefault::Yes);
}

bool TWindowModel::ConfirmWarning(const std::string& text) {
    // Yes replaces sources without keeping them: Enter must not choose it.
    return Ask(text, TAskKind::Warning, TAskDefault::No);
}

void TWindowModel::ShowMessage(const std::string& text, TSettingField field) {
    Tell(text);
    View.ShowPage(PageOf(field));
    View.Focus(ControlOf(field));
}

bool TWindowModel::AbortRequested() {
    // A stop signal stops the run at its next poll even before the view's
    // timer has seen it.
    return AbortFlag || platform::InterruptCount() != 0;
}

void TWindowModel::EntryDone(const TEntryReport& report, const TTrimmedDrawing*) {
    Reports.push_back(report);
    EntryLines[report.Position] = {EntryLine, EntryColour};
    // The same detail line the command line prints under the entry's line.
    const std::string detail = DetailLine(report);
    if (!detail.empty())
        View.AddLogLine(detail, TLogColour::Black);
}

// ---- The view's dialogs ----------------------------------------------------------

template <class T, class Show> T TWindowModel::InDialog(T cancelled, Show show) {
    if (Stopping)
        return cancelled;
    ++OpenDialogs;
    T answer = show();
    --OpenDialogs;
    return Stopping ? cancelled : answer;
}

bool TWindowModel::Ask(const std::string& text, TAskKind kind, TAskDefault defaultButton) {
    return InDialog(false, [&] { return View.Ask(text, kind, defaultButton); });
}

void TWindowModel::Tell(const std::string& text) {
    InDialog(false, [&] {
        View.Tell(text);
        return true;
    });
}

std::vector<std::string> TWindowModel::ChooseFiles(const std::string& title,
                                                   const std::string& folder,
                                                   const std::string& filterName,
                                                   const std::string& pattern) {
    return InDialog(std::vector<std::string>(),
                    [&] { return View.ChooseFiles(title, folder, filterName, pattern); });
}

std::string TWindowModel::ChooseFolder(const std::string& title, const std::string& folder) {
    return InDialog(std::string(), [&] { return View.ChooseFolder(title, folder); });
}

// ---- The view of an entry ------------------------------------------------------

std::optional<TEntryContent> TWindowModel::EntryContent(int row) const {
    if (Running() || row < 0 || std::size_t(row) >= SourceList.Entries().size())
        return std::nullopt;
    const std::string& source = SourceList.Entries()[std::size_t(row)];
    for (const TEntryReport& report : Reports) {
        if (report.Source != source)
            continue;
        TEntryContent content;
        content.Title = report.Source;
        const auto line = EntryLines.find(report.Position);
        if (line != EntryLines.end()) {
            content.Outcome = line->second.first;
            content.OutcomeColour = line->second.second;
        }
        content.Lines = DetailLines(report, EntryViewColumns);
        const auto picture = Pictures.find(report.Position);
        if (picture != Pictures.end())
            content.Picture = picture->second;
        return content;
    }
    return std::nullopt;
}

void TWindowModel::EntryActivated(int row) {
    if (const std::optional<TEntryContent> content = EntryContent(row))
        View.ShowEntry(*content);
}

} // namespace vellimor
