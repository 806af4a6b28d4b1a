#include "cli/terminal.h"

#include <cstdlib>

#include "platform/platform.h"

namespace vellimor {

namespace {

constexpr char InterruptNote[] =
    "\nvellimor: stopping after the file in hand (Ctrl-C again stops at once)\n";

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

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) ||
           (c >= 0x3041 && c <= 0x33FF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Decodes the character at text[i]; answers its byte length.
std::size_t NextChar(const std::string& text, std::size_t i, char32_t& c) {
    unsigned char b = (unsigned char)text[i];
    std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (b >= 0x80 && b < 0xC0)
        len = 1;
    if (i + len > text.size())
        len = text.size() - i;
    c = len == 1 ? b : char32_t(b & (0x7F >> len));
    for (std::size_t k = 1; k < len; ++k)
        c = (c << 6) | ((unsigned char)text[i + k] & 0x3F);
    return len;
}

int TerminalColumns(std::FILE* f) {
    int columns = platform::TerminalWidth(f);
    return columns > 0 ? columns : 80;
}

} // namespace

int DisplayWidth(const std::string& text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t c;
        i += NextChar(text, i, c);
        width += IsWide(c) ? 2 : 1;
    }
    return width;
}

std::string FitWidth(const std::string& text, int columns) {
    int width = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c;
        std::size_t len = NextChar(text, i, c);
        int w = IsWide(c) ? 2 : 1;
        if (width + w > columns)
            break;
        width += w;
        i += len;
    }
    return text.substr(0, i);
}

TTerminalSetup DetectTerminal(bool assumeYes) {
    TTerminalSetup s;
    const char* noColour = std::getenv("NO_COLOR");
    // The progress line is redrawn with escape sequences too.
    s.Colour = !(noColour && *noColour) && platform::EnableTerminalEscapes(stdout);
    s.Progress = platform::EnableTerminalEscapes(stderr);
    s.Interactive = platform::IsTerminal(stdin);
    s.AssumeYes = assumeYes;
    return s;
}

void InstallInterruptHandler() {
    platform::InstallInterruptHandler(InterruptNote, 130);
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
    int room = TerminalColumns(Setup.Err) - 1 - DisplayWidth(line);
    line += FitWidth(Status, room > 0 ? room : 0);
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
}

bool TTerminalFrontEnd::Ask(const std::string& text) {
    ClearProgress();
    platform::WriteText(Setup.Err, WithLineFeeds(text) + " [y/N] ");
    std::string answer;
    if (!platform::ReadLine(Setup.In, answer) || std::ferror(Setup.In) || std::feof(Setup.In))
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
    platform::WriteText(Setup.Err, "vellimor: " + WithLineFeeds(text) +
                                       "\nvellimor: not confirmed; give --yes to "
                                       "convert the sources in place\n");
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

void TTerminalFrontEnd::Finish() {
    FlushPending();
    ClearProgress();
}

void TTerminalFrontEnd::PrintLine(const std::string& text) {
    platform::WriteText(Setup.Out, text + "\n");
}

} // namespace vellimor
