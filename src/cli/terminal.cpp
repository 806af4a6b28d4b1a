#include "cli/terminal.h"

#include <cstdlib>

#include "cli/textwidth.h"
#include "messages/messages.h"
#include "platform/platform.h"

namespace vellimor {

namespace {

// What the interrupt handler writes: before the first file, while a file is
// in hand, and at the end. They are made once and live until the program
// ends.
struct TInterruptNotes {
    std::string Starting;
    std::string Running;
    std::string Last;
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

} // namespace

TTerminalSetup DetectTerminal(bool assumeYes) {
    TTerminalSetup s;
    const char* noColour = std::getenv("NO_COLOR");
    // The progress line is redrawn with escape sequences too.
    s.Colour = !(noColour && *noColour) && platform::EnableTerminalEscapes(stdout);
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
                                    start + Message(TMessage::StoppedAtOnce) + "\n"};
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
    constexpr int BarWidth = 20;
    int filled = int((long long)(Position - 1) * BarWidth / Total);
    std::string line = "[";
    line.append(std::size_t(filled), '#');
    line.append(std::size_t(BarWidth - filled), '.');
    line += "] " + std::to_string(Position) + "/" + std::to_string(Total) + " ";
    // The line keeps off the last columns: the terminal's echo of two "^C"
    // must not wrap it, or the interrupt notes would clear the wrong line.
    int room = TerminalColumns(Setup.Err) - 5 - DisplayWidth(line);
    line += FitStatus(Status, room > 0 ? room : 0);
    platform::WriteText(Setup.Err, "\r\x1b[K" + line);
    ProgressShown = true;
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
    DrawProgress();
}

void TTerminalFrontEnd::SetProgress(int position, int total) {
    Position = position;
    Total = total;
    if (position == 1 && Notes)
        UseFirstNote(Notes->Running.c_str());
}

bool TTerminalFrontEnd::Ask(const std::string& text) {
    ClearProgress();
    platform::WriteText(Setup.Err, WithLineFeeds(text) + " [y/N] ");
    // Ctrl-C while the question waits answers it; the handler stays quiet.
    const char* before = FirstNote;
    UseFirstNote("");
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

void TTerminalFrontEnd::ShowMessage(const std::string& text, TBatchTab, TBatchField focus) {
    const char* field = focus == TBatchField::DestFolder   ? "--dest-folder"
                        : focus == TBatchField::MoveFolder ? "--move-folder"
                                                           : "FILE|FOLDER";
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
    FlushPending();
    ClearProgress();
    platform::WriteLine(Setup.Err, text);
    DrawProgress();
}

} // namespace vellimor
