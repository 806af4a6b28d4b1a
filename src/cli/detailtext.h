// The texts vellimor adds to the run's own log: the detail line under each
// entry and the dry-run note, in the user's language (Japanese when the
// locale says so, English otherwise). One function per text.
#pragma once

#include <string>

#include "batch/entryreport.h"

namespace vellimor {

enum class TLanguage { English, Japanese };

// Japanese when the first of LC_ALL, LC_MESSAGES and LANG that is set begins
// with "ja"; English otherwise.
TLanguage DetectLanguage();

// The figures of a pass: what was deleted, by kind, what was kept and how
// many inserts were dissolved, e.g. "削除 562（線 556・文字 6）、保持 62、
// 分解したブロック 0" or "deleted 562 (556 lines, 6 texts), kept 62, 0
// blocks dissolved"; dropped bound images are named when there are any.
std::string FiguresText(const TCutFigures& figures, TLanguage language);

// Why an entry failed or was only partly read, e.g. "理由：entity list cut
// off inside entity 104 of 2,539 at offset 0x4DEE"; empty in Japanese when
// the log line's own reason text says all there is.
std::string ReasonText(const TEntryReport& report, TLanguage language);

// The indented line shown under an entry's log line: its figures, its
// reason, or both; empty when there is nothing to tell.
std::string DetailLine(const TEntryReport& report, TLanguage language);

// The legend of a picture: the paper frame's caption, and that of the
// entities the trimming deletes.
std::string PaperFrameCaption(TLanguage language);
std::string DeletedCaption(TLanguage language);

// The message when the report cannot be written (the path and the system's
// reason after it).
std::string ReportFailedText(TLanguage language);

// The message when a picture cannot be written (the system's reason after it).
std::string PreviewFailedText(TLanguage language);

// The line after the summary of a dry run.
std::string DryRunNote(TLanguage language);

} // namespace vellimor
