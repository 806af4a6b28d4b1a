// The message catalogue: every text the programs print themselves (help,
// usage errors, questions, notes), in each language of TLanguage. The
// drawing's log and status texts of the batch run are not here: they are the
// same in every language and stay where the run writes them; only the notes
// an entry's log line gets (unchanged, where the previous file went) are.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "messages/language.h"

namespace vellimor {

// One text of the catalogue. "{1}" to "{9}" in a text stand for arguments.
enum class TMessage : int {
    // vellimor
    VellimorUsage, // the whole --help text; {1} the stop keys, {2} the language
    StopKeysPosix, // the paragraphs of VellimorUsage that differ between systems
    StopKeysWindows,
    LanguagePosix,
    LanguageWindows,
    TryHelp,           // {1} program
    UnknownOption,     // {1} option as given
    DidYouMean,        // {1} the option or value meant; goes right after a message
    DidYouMeanOneOf,   // {1} the options or values meant, with commas; the same
    NeedsValue,        // {1} option
    TakesNoValue,      // {1} option
    UnusableArguments, // {1} what the parser said
    MissingArgument,   // {1} what is missing
    ExtraArgument,     // {1} the arguments left over
    UnknownCommand,    // {1} command as given
    BadDestMode,       // {1} value
    BadOnExisting,     // {1} value
    BadJobs,           // {1} value
    DestFolderUnusedWithSame,
    DestFolderNeedsMode,
    MoveFolderNeedsMove,
    BadMemoryLimit,          // {1} the largest value, {2} value
    AnsweredNo,              // Ctrl-C at a question
    StoppingBeforeFirstFile, // the first Ctrl-C before the run takes up a file
    StoppingAfterFile,       // the first Ctrl-C during the run
    StoppedAtOnce,           // the second Ctrl-C
    InPlaceNeedsYes,         // the in-place warning without a terminal
    FolderWithoutDrawings,   // {1} folder
    FolderDrawingsDeeper,    // {1} folder, {2} how many in its subfolders
    // the detail line under an entry's log line
    DetailFigures,       // {1} deleted, {2} DetailDeletedKinds or nothing, {3} kept, {4} blocks
    DetailDeletedKinds,  // {1} the kinds that lost any, joined by DetailKindSeparator
    DetailKindSeparator, //
    DetailLines,         // {1} count; likewise the next five kinds
    DetailArcs,
    DetailPoints,
    DetailTexts,
    DetailDimensions,
    DetailSolids,
    DetailImagesDropped, // {1} count; goes right after DetailFigures
    DetailReason,        // {1} why
    DetailThen,          // between the figures and a reason
    // the notes on an entry's log line, after "source → destination"
    LogUnchanged,    // the drawing was left as it was
    LogPreviousFile, // {1} where the previous file at the destination went
    ReasonNoName,    // the run's check failures, when nothing more is known
    ReasonMissing,
    ReasonNotJwwName,
    ReasonNotJwwFile,
    ReasonBackupFailed,
    DryRunNote,          // after the summary of a dry run
    ReportNotWritten,    // {1} path and why
    ReportIsFolder,      // {1} path; a usage error
    ReportHoldsDrawing,  // {1} path
    ReportIsSource,      // {1} path, {2} the source it is
    ReportIsDestination, // {1} path, {2} the source whose result it would be
    ReportIsKept,        // {1} path, {2} the destination whose previous file it would keep
    PictureNotWritten,   // {1} path and why
    PicturePaperFrame,   // captions of a picture's legend
    PictureDeleted,
    // jwwtool
    JwwtoolUsage,        // the whole --help text
    JwwtoolLoadFailed,   // {1} path, {2} why
    JwwtoolLoadFailedIn, // {1} path, {2} section of the file, {3} why
    JwwtoolSaveFailed,   // {1} path, {2} why
    JwwtoolNotDissolved, // {1} path, {2} why
    JwwtoolBadVersion,   // {1} value
    JwwtoolTrimSummary,  // {1} path, {2} entities, {3} copies, {4} deleted, {5} kept
    JwwtoolNotWritten,   // {1} path and why
    Count
};

// The text of id in language, with "{n}" replaced by the n-th of args (a
// placeholder without an argument stays as it is).
std::string MessageIn(TLanguage language, TMessage id,
                      std::initializer_list<std::string_view> args = {});

// The text of id in the current language (CurrentLanguage).
std::string Message(TMessage id, std::initializer_list<std::string_view> args = {});

// A whole --help text (VellimorUsage, JwwtoolUsage) in the current language,
// naming the stop keys and the language rule of the system the program is
// built for.
std::string UsageText(TMessage usage);

} // namespace vellimor
