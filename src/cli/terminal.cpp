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
    s.Colour = platform::IsTerminal(stdout) && !(noColour && *noColour);
    s.Progress = platform::IsTerminal(stderr);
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
        std::fputs("\r\x1b[K", Setup.Err);
        std::fflush(Setup.Err);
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
    std::fputs(("\r\x1b[K" + line).c_str(), Setup.Err);
    std::fflush(Setup.Err);
    ProgressShown = true;
}

void TTerminalFrontEnd::FlushPending() {
    if (!HasPending)
        return;
    ClearProgress();
    const char* code = Setup.Colour ? ColourCode(PendingColour) : "";
    std::string line = *code ? code + PendingText + "\x1b[0m\n" : PendingText + "\n";
    std::fputs(line.c_str(), Setup.Out);
    std::fflush(Setup.Out);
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
    std::fputs((WithLineFeeds(text) + " [y/N] ").c_str(), Setup.Err);
    std::fflush(Setup.Err);
    std::string answer;
    for (int c; (c = std::fgetc(Setup.In)) != EOF && c != '\n';)
        answer += char(c);
    if (std::ferror(Setup.In) || std::feof(Setup.In))
        std::fputs("\n", Setup.Err);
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
    std::fputs(("vellimor: " + WithLineFeeds(text) +
                "\nvellimor: not confirmed; give --yes to "
                "convert the sources in place\n")
                   .c_str(),
               Setup.Err);
    return false;
}

void TTerminalFrontEnd::ShowMessage(const std::string& text, TBatchTab, TBatchField focus) {
    const char* field = focus == TBatchField::DestFolder   ? "--dest-folder"
                        : focus == TBatchField::MoveFolder ? "--move-folder"
                                                           : "FILE|FOLDER";
    ClearProgress();
    std::fputs(("vellimor: " + text + " [" + field + "]\n").c_str(), Setup.Err);
}

bool TTerminalFrontEnd::AbortRequested() {
    return InterruptRequested();
}

void TTerminalFrontEnd::EntryDone(const TEntryReport& report, const TTrimmedDrawing* trimmed) {
    if (Setup.Details) {
        const std::string line = DetailLine(report, Setup.Language);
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
    std::fputs((text + "\n").c_str(), Setup.Out);
    std::fflush(Setup.Out);
}

} // namespace vellimor
