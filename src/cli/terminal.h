// The terminal front end of the batch run: log lines on stdout (coloured on
// a terminal), the status text as one progress line on stderr, questions on
// the terminal, and Ctrl-C as the stop key.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "batch/frontend.h"
#include "batch/detailtext.h"

namespace vellimor {

struct TTerminalSetup {
    bool Colour = false;      // ANSI colours on the log lines
    bool Progress = false;    // the updating progress line on Err
    bool Interactive = false; // questions are asked and answered on In
    bool AssumeYes = false;   // both questions answered yes without asking
    bool Details = true;      // a detail line under each entry's log line
    std::FILE* Out = stdout;
    std::FILE* Err = stderr;
    std::FILE* In = stdin;
};

// The setup for the process's own streams: colours when stdout is a
// terminal and NO_COLOR is not set, questions when stdin is one, and progress
// when stderr is a terminal and stdout is not a pipe (whatever reads the pipe
// may show the log on the same terminal later, right into the progress line).
TTerminalSetup DetectTerminal(bool assumeYes);

// The progress line of the entry at position of total with its status text
// for a terminal of columns: a bar, the position and the status, the bar
// narrowed or left out and the position left out when the room is short.
// It never takes more than columns - 5, so that it never wraps, not even
// when the terminal echoes two "^C" after it.
std::string ProgressLine(int position, int total, const std::string& status, int columns);

class TTerminalFrontEnd : public TBatchFrontEnd {
  public:
    explicit TTerminalFrontEnd(const TTerminalSetup& setup) : Setup(setup) {}

    void ClearLog() override;
    void AddLogLine(const std::string& text, TLogColour colour) override;
    void ReplaceEntryLine(const std::string& text, TLogColour colour) override;
    void SetStatus(const std::string& text) override;
    void SetProgress(int position, int total) override;
    bool Confirm(const std::string& text) override;
    bool ConfirmWarning(const std::string& text) override;
    void ShowMessage(const std::string& text, TSettingField field) override;
    bool AbortRequested() override;
    // Shows the entry's detail line, then calls OnEntryDone.
    void EntryDone(const TEntryReport& report, const TTrimmedDrawing* trimmed) override;

    // Called for every entry done (the report file, the pictures).
    std::function<void(const TEntryReport&, const TTrimmedDrawing*)> OnEntryDone;

    // Writes the last log line and removes the progress line.
    void Finish();
    // Writes a plain line on Out (the closing summary).
    void PrintLine(const std::string& text);
    // Writes a line on Err (a file of the front end's own that failed), after
    // the log line in hand and off the progress line.
    void PrintError(const std::string& text);
    // The same on stream (the report's lines when it goes to stdout or stderr).
    void PrintOn(std::FILE* stream, const std::string& text);

  private:
    void FlushPending();
    void ClearProgress();
    void DrawProgress();
    bool Ask(const std::string& text);
    bool RedrawDue(const std::string& status) const;

    TTerminalSetup Setup;
    // The log's last line is printed once it can no longer be replaced.
    bool HasPending = false;
    std::string PendingText;
    TLogColour PendingColour = TLogColour::Black;
    std::string Status;
    int Position = 0;
    int Total = 0;
    bool ProgressShown = false;
    // When the line was last drawn and with what status; whether the entry
    // in hand has been drawn yet.
    std::chrono::steady_clock::time_point LastDrawn;
    std::string DrawnStatus;
    bool EntryDrawn = false;
};

// Ctrl-C: the first sets the stop flag (the file in hand is finished) and
// says so, or answers a waiting question with no; the second clears the
// progress line, ends it with a newline and ends the program at once with
// status 130. The notes are in the current language.
void InstallInterruptHandler(const TTerminalSetup& setup);
bool InterruptRequested();

} // namespace vellimor
