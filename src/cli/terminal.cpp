#include "cli/terminal.h"

#include <algorithm>
#include <optional>

#include "cli/textwidth.h"
#include "messages/messages.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/terminal.h"

namespace vellimor {

namespace {

// What the interrupt handler writes: before the first file, while a file is
// in hand, and at the end. They are made once and live until the program
// ends.
struct TInterruptNotes {
    std::string Starting;
    std::string Running;
    std::string Last;
    std::string SessionEnd; // the reason the session's end shows (Windows)
};

const TInterruptNotes* Notes = nullptr;
const char* FirstNote = "";

// The note the first Ctrl-C writes from now on.
void UseFirstNote(const char* note) {
    if (!Notes)
        return;
    FirstNote = note;
    platform::SetInterruptNotes(note, Notes->Last.c_str());
}

// Readable on dark and light backgrounds; black is the terminal's own colour.
const char* ColourCode(TLogColour colour) {
    switch (colour) {
    case TLogColour::Navy:
        return "\x1b[34m";
    case TLogColour::Red:
        return "\x1b[31m";
    case TLogColour::Olive:
        return "\x1b[33m";
    case TLogColour::Maroon:
        return "\x1b[35m";
    case TLogColour::Black:
        break;
    }
    return "";
}

std::string WithLineFeeds(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i];
    }
    return out;
}

int TerminalColumns(std::FILE* f) {
    int columns = platform::TerminalWidth(f);
    return columns > 0 ? columns : 80;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether a and b are the same text but for their digits (the same step of
// the run, only further on).
bool SameButDigits(const std::string& a, const std::string& b) {
    std::size_t i = 0, k = 0;
    for (;;) {
        while (i < a.size() && IsDigit(a[i]))
            ++i;
        while (k < b.size() && IsDigit(b[k]))
            ++k;
        if (i == a.size() || k == b.size())
            return i == a.size() && k == b.size();
        if (a[i++] != b[k++])
            return false;
    }
}

// The trimming pass sends a status text for every entity: a terminal that
// drew them all would cost more than the conversion.
constexpr std::chrono::milliseconds RedrawInterval{100};

} // namespace

std::string ProgressLine(int position, int total, const std::string& status, int columns) {
    // Short of room, the bar narrows down to MinBarWidth (the status keeps
    // StatusRoom beside it), then the bar goes, then the position.
    constexpr int FullBarWidth = 20, MinBarWidth = 10, StatusRoom = 24;
    // Two "^C" echoed after the line must not wrap it either, or the
    // interrupt notes would clear the wrong line.
    const int room = columns - 5;
    if (room <= 0)
        return {};
    const std::string count = std::to_string(position) + "/" + std::to_string(total);
    const std::string counter = count + " ";
    const int counterWidth = DisplayWidth(counter);
    // The run's statuses carry the count for the window's status bar; the
    // line says it once, before them (with the blank before it, if any).
    std::string shown = status;
    if (std::size_t at = shown.find("(" + count + ")"); at != std::string::npos) {
        std::size_t length = count.size() + 2;
        if (at > 0 && shown[at - 1] == ' ')
            --at, ++length;
        shown.erase(at, length);
    }
    std::string line;
    const int barWidth = std::min(FullBarWidth, room - counterWidth - StatusRoom - 3);
    if (barWidth >= MinBarWidth) {
        const int filled = int((long long)(position - 1) * barWidth / total);
        line = "[";
        line.append(std::size_t(filled), '#');
        line.append(std::size_t(barWidth - filled), '.');
        line += "] ";
    }
    if (DisplayWidth(line) + counterWidth <= room)
        line += counter;
    return line + FitStatus(shown, room - DisplayWidth(line));
}

TTerminalSetup DetectTerminal(bool assumeYes) {
    TTerminalSetup s;
    const std::optional<std::string> noColour = platform::EnvironmentVariable("NO_COLOR");
    // The progress line is redrawn with escape sequences too.
    s.Colour = !(noColour && !noColour->empty()) && platform::EnableTerminalEscapes(stdout);
    s.Progress = platform::EnableTerminalEscapes(stderr) && !platform::IsPipe(stdout);
    s.Interactive = platform::IsTerminal(stdin);
    s.AssumeYes = assumeYes;
    return s;
}

void InstallInterruptHandler(const TTerminalSetup& setup) {
    // A progress line or the terminal's own "^C" may stand where the note
    // goes: the note first clears the line, or begins a new one.
    std::string start = setup.Progress ? "\r\x1b[K" : platform::IsTerminal(setup.Err) ? "\n" : "";
    if (!Notes)
        Notes = new TInterruptNotes{start + Message(TMessage::StoppingBeforeFirstFile) + "\n",
                                    start + Message(TMessage::StoppingAfterFile) + "\n",
                                    start + Message(TMessage::StoppedAtOnce) + "\n",
                                    Message(TMessage::SessionEndReason)};
    platform::SetSessionEndReason(Notes->SessionEnd.c_str());
    platform::InstallInterruptHandler(Notes->Starting.c_str(), 130);
    UseFirstNote(Notes->Starting.c_str());
}

bool InterruptRequested() {
    return platform::InterruptCount() != 0;
}

void TTerminalFrontEnd::ClearProgress() {
    if (ProgressShown) {
        platform::WriteText(Setup.Err, "\r\x1b[K");
        ProgressShown = false;
    }
}

void TTerminalFrontEnd::DrawProgress() {
    if (!Setup.Progress || Total <= 0)
        return;
    platform::WriteText(
        Setup.Err, "\r\x1b[K" + ProgressLine(Position, Total, Status, TerminalColumns(Setup.Err)));
    ProgressShown = true;
    LastDrawn = std::chrono::steady_clock::now();
    DrawnStatus = Status;
    EntryDrawn = true;
}

bool TTerminalFrontEnd::RedrawDue(const std::string& status) const {
    // The first status of an entry and a new step are drawn at once, a
    // count going up within a step a few times a second.
    return !EntryDrawn || !SameButDigits(status, DrawnStatus) ||
           std::chrono::steady_clock::now() - LastDrawn >= RedrawInterval;
}

void TTerminalFrontEnd::FlushPending() {
    if (!HasPending)
        return;
    ClearProgress();
    const char* code = Setup.Colour ? ColourCode(PendingColour) : "";
    std::string line = *code ? code + PendingText + "\x1b[0m\n" : PendingText + "\n";
    platform::WriteText(Setup.Out, line);
    HasPending = false;
    DrawProgress();
}

void TTerminalFrontEnd::ClearLog() {
    HasPending = false;
    Position = Total = 0;
}

void TTerminalFrontEnd::AddLogLine(const std::string& text, TLogColour colour) {
    FlushPending();
    HasPending = true;
    PendingText = text;
    PendingColour = colour;
}

void TTerminalFrontEnd::ReplaceEntryLine(const std::string& text, TLogColour colour) {
    HasPending = true;
    PendingText = text;
    PendingColour = colour;
}

void TTerminalFrontEnd::SetStatus(const std::string& text) {
    Status = text;
    if (Setup.Progress && RedrawDue(text))
        DrawProgress();
}

void TTerminalFrontEnd::SetProgress(int position, int total) {
    Position = position;
    Total = total;
    EntryDrawn = false;
    if (position == 1 && Notes)
        UseFirstNote(Notes->Running.c_str());
}

bool TTerminalFrontEnd::Ask(const std::string& text) {
    ClearProgress();
    // Ctrl-C while the question waits answers it; the handler stays quiet,
    // from before the question shows, so that a Ctrl-C typed as soon as it
    // appears answers it too.
    const char* before = FirstNote;
    UseFirstNote("");
    platform::WriteText(Setup.Err, WithLineFeeds(text) + Message(TMessage::AnswerHint));
    // A Ctrl-C that came while the question was being written is an answer
    // too; one that comes while it waits ends the read (no SA_RESTART).
    std::string answer;
    bool answered = !InterruptRequested() && platform::ReadLine(Setup.In, answer);
    UseFirstNote(before);
    if (InterruptRequested()) {
        platform::WriteText(Setup.Err, Message(TMessage::AnsweredNo) + "\n");
        return false;
    }
    if (!answered || std::ferror(Setup.In) || std::feof(Setup.In))
        platform::WriteText(Setup.Err, "\n");
    while (!answer.empty() && (answer.back() == ' ' || answer.back() == '\r'))
        answer.pop_back();
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" ||
           answer == "YES" || answer == "はい";
}

bool TTerminalFrontEnd::Confirm(const std::string& text) {
    if (Setup.AssumeYes || !Setup.Interactive)
        return true;
    return Ask(text);
}

bool TTerminalFrontEnd::ConfirmWarning(const std::string& text) {
    if (Setup.AssumeYes)
        return true;
    if (Setup.Interactive)
        return Ask(text);
    ClearProgress();
    platform::WriteText(Setup.Err, "vellimor: " + WithLineFeeds(text) + "\n" +
                                       Message(TMessage::InPlaceNeedsYes) + "\n");
    return false;
}

void TTerminalFrontEnd::ShowMessage(const std::string& text, TSettingField setting) {
    const std::string field = setting == TSettingField::DestFolder ? "--dest-folder"
                              : setting == TSettingField::MoveFolder
                                  ? "--move-folder"
                                  : Message(TMessage::SettingFieldSources);
    ClearProgress();
    platform::WriteText(Setup.Err, "vellimor: " + text + " [" + field + "]\n");
}

bool TTerminalFrontEnd::AbortRequested() {
    return InterruptRequested();
}

void TTerminalFrontEnd::EntryDone(const TEntryReport& report, const TTrimmedDrawing* trimmed) {
    if (Setup.Details) {
        const std::string line = DetailLine(report);
        if (!line.empty()) {
            FlushPending();
            ClearProgress();
            PrintLine(line);
            DrawProgress();
        }
    }
    if (OnEntryDone)
        OnEntryDone(report, trimmed);
}

void TTerminalFrontEnd::Finish() {
    FlushPending();
    ClearProgress();
}

void TTerminalFrontEnd::PrintLine(const std::string& text) {
    ClearProgress();
    platform::WriteText(Setup.Out, text + "\n");
}

void TTerminalFrontEnd::PrintError(const std::string& text) {
    PrintOn(Setup.Err, text);
}

void TTerminalFrontEnd::PrintOn(std::FILE* stream, const std::string& text) {
    FlushPending();
    ClearProgress();
    platform::WriteLine(stream, text);
    DrawProgress();
}

} // namespace vellimor
