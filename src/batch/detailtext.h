// The detail line the front ends show for each entry, and the note on its
// log line, in the current language of the message catalogue.
#pragma once

#include <string>

#include "batch/entryreport.h"

namespace vellimor {

// The figures of a pass: what was deleted, by kind, what was kept and how
// many inserts were dissolved, e.g. "削除 562（線 556・文字 6）、保持 62、
// 分解したブロック 0" or "deleted 562 (lines 556, texts 6), kept 62, blocks
// dissolved 0"; dropped bound images are named when there are any.
std::string FiguresText(const TCutFigures& figures);

// Why an entry failed or was only partly read, e.g. "reason: entity list cut
// off inside entity 104 of 2,539 at offset 0x4DEE"; empty when the log
// line's own reason text says all there is.
std::string ReasonText(const TEntryReport& report);

// What an entry's log line says after "source → destination": that the
// drawing was left unchanged, or where the previous file at the destination
// went (its name alone when it is in the destination's folder), e.g.
// "（以前のファイル：plan.BAK）" or " (previous file: plan.BAK)"; empty when
// neither applies.
std::string EntryLineNote(const TEntryReport& report);

// The indented line shown under an entry's log line: its figures, its
// reason, or both; empty when there is nothing to tell.
std::string DetailLine(const TEntryReport& report);

} // namespace vellimor
