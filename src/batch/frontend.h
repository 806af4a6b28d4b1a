// The one small interface through which the batch run talks to whatever shows
// it: a window or a terminal. Every text is UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "batch/entryreport.h"
#include "document/statussink.h"

namespace vellimor {

// What a log line means, decided by the run; how it looks is the front end's
// choice (navy 0,0,128; black 0,0,0; red 255,0,0; olive 128,128,0; maroon
// 128,0,0 in the window).
enum class TLogColour {
    Navy,   // the run's start and end lines ("変換開始：", "変換終了：")
    Black,  // an entry's line ("source → destination"), final when it converted cleanly
    Red,    // an entry that failed ("...[Error]..." after its line)
    Olive,  // an entry whose load stopped inside the drawing, converted on ("...[注意]...")
    Maroon, // the line of a run the user stopped ("変換中断：")
};

// The setting a settings message asks the user to fix.
enum class TSettingField {
    Sources,    // the list of source files
    DestFolder, // the destination folder
    MoveFolder, // the move-to folder
};

// The front end of a batch run. It is also the status sink of the block
// explosion and the trimming pass, so SetStatus receives their texts too.
class TBatchFrontEnd : public TStatusSink {
  public:
    // A run begins: the log is emptied and shown.
    virtual void ClearLog() = 0;
    // Adds a line at the end of the log.
    virtual void AddLogLine(const std::string& text, TLogColour colour) = 0;
    // Replaces the last line of the log (the entry in hand) by text.
    virtual void ReplaceEntryLine(const std::string& text, TLogColour colour) = 0;
    // The entry at 1-based position of total is taken up.
    virtual void SetProgress(int position, int total) {
        (void)position;
        (void)total;
    }
    // Asks a yes/no question; true for yes.
    virtual bool Confirm(const std::string& text) = 0;
    // Asks a yes/no question shown as a warning; true for yes.
    virtual bool ConfirmWarning(const std::string& text) = 0;
    // Reports a settings problem, naming the setting to fix.
    virtual void ShowMessage(const std::string& text, TSettingField field) = 0;
    // Polled before every file: true when the user asked to stop.
    virtual bool AbortRequested() = 0;
    // An entry is done, whatever became of it; its log line is final. When
    // the trimming pass ran, trimmed is the drawing as the pass left it
    // (valid during the call only), else null.
    virtual void EntryDone(const TEntryReport& report, const TTrimmedDrawing* trimmed) {
        (void)report;
        (void)trimmed;
    }
    // The trimmed drawing of an entry is in hand (valid during the call
    // only), just before its report is made final. Called on the thread that
    // converts the entry, several at once when entries run side by side, so
    // that a front end can draw a picture of every entry.
    virtual void DrawingInHand(const TEntryReport& report, const TTrimmedDrawing& trimmed) {
        (void)report;
        (void)trimmed;
    }
    // The most memory the picture DrawingInHand draws of a trimmed drawing
    // takes, for a drawing of entities entities (kept and deleted) and
    // textBytes bytes of text: 0 when it draws none. Side by side, the entry
    // reserves it from the run's memory before it loads the drawing's rest.
    virtual int64_t PictureMemoryBound(int64_t entities, int64_t textBytes) const {
        (void)entities;
        (void)textBytes;
        return 0;
    }
};

} // namespace vellimor
