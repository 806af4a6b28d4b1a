// The message catalogue: every text the programs show the user (help, usage
// errors, the batch run's questions, log lines, statuses and summary, the
// reasons of failed loads and saves, notes), in each language of TLanguage.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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
    AnsweredNo,              // a stop (Ctrl-C, a stop signal) at a question
    StoppingBeforeFirstFile, // the first Ctrl-C before the run takes up a file
    StoppingAfterFile,       // the first Ctrl-C during the run
    StoppedAtOnce,           // the second Ctrl-C
    SessionEndReason,        // what Windows shows for the run while the session's end waits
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
    // the batch run: its settings problems, in the order they are checked
    SettingNoSources,
    SettingNoDestFolder,
    SettingDestFolderMissing,
    SettingNoMoveFolder,
    SettingMoveFolderMissing,
    SettingSourceInMoveFolder,
    SettingDestIsMoveFolder,
    SettingSourceOverwritten, // {1} the source overwritten, {2} the source whose result does it
    SettingFieldSources,      // what the command line names for the list of sources
    // its questions
    ConfirmStart,
    InPlaceWarning, // three lines joined by CR LF
    AnswerHint,     // after a question on the terminal
    // its log lines and summary; {1} the date and time
    LogStart,
    LogFinished,
    LogAborted,
    SummaryFinished, // {1} converted, {2} partial, {3} failed, {4} entries
    SummaryAborted,  // the same
    // an entry's reason on its log line (after "...") and the status that
    // goes with it; {1} the source unless said otherwise
    LogNoName,
    StatusNoName,
    LogMissing,
    StatusMissing,
    LogNotJwwName,
    StatusNotJwwName,
    LogNotJwwFile,
    StatusNotJwwFile,
    LogUnreadable,
    StatusUnopenable, // {1} why, {2} source
    StatusUnreadable, // {1} why, {2} source
    LogSameSource,
    StatusSameSource, // {1} the other entry, {2} source
    LogSharedOutput,
    StatusSharedOutput, // {1} the other entry, {2} source
    LogChangedAfterStart,
    StatusChangedAfterStart,
    LogFolderBusy,
    StatusFolderBusy,
    LogFolderNotLocked,
    StatusFolderNotLocked, // {1} why, {2} source
    LogNoMemory,
    StatusNoMemory, // {1} why, {2} source
    LogOldVersion,
    StatusOldVersion, // {1} version, {2} source
    LogNoDrawingData,
    StatusNoDrawingData, // {1} why, {2} source
    LogPartialLoad,
    StatusPartialLoad,
    LogImagesNotKept,
    StatusImagesNotKept,
    LogExplodeLimit,
    StatusExplodeLimit, // {1} why, {2} source
    LogDestAppeared,
    StatusDestAppeared,
    LogSaveFailed,
    StatusSaveFailed,
    LogBackupFailed,
    StatusBackupFailed,
    // the run's statuses while it works; {1} "position/count", {2} source
    StatusReading,
    StatusSaving,
    StatusDissolving,
    StatusTrimming, // {1} entity, {2} entities
    // why a load or a save failed, kept as a phrase (messages/phrase.h)
    StageOpening, // the stages of a load (TLoadStage), in reasons
    StageHeader,
    StageEntities,
    StageBlockDefs,
    StageImages,
    StageBlockTree,
    StageComplete,
    ReasonInStage,       // {1} the stage, {2} the reason
    ReasonInside,        // {1} the reason, {2} what was being read
    ReasonAtOffset,      // {1} the reason, {2} the offset in hex
    ReadingStage,        // {1} a stage; what was being read
    ReadingEntity,       // {1} entity, {2} entities, {3} ReadingInDefinition or nothing
    ReadingInDefinition, // {1} definition
    ReadingDefinition,   // {1} definition, {2} definitions
    ReadCutOff,
    ReadEndsEarly, // {1} bytes
    ReadUnknownClass,
    ReadTextTooLong,     // {1} code units
    ReadEntityCount,     // {1} count
    ReadDefinitionCount, // {1} count
    ReadVersionTooOld,   // {1} version, {2} the oldest read
    ReadFailed,          // {1} the system's text
    OpenFailed,          // {1} the system's text
    OutOfMemory,
    BlocksTooManyNodes,  // {1} placements
    BlocksTooMuchMemory, // {1} MiB needed, {2} MiB allowed
    BlocksTooManyCopies, // {1} entities
    BlocksNestTooDeep,
    WriteVersion, // {1} version
    WriteOddUnicode,
    WriteUnicodeTooLong, // {1} code units
    WriteTextTooLong,    // {1} bytes
    WriteUnicodeAsShiftJis,
    WriteShiftJisAsUnicode,
    WriteReadBack,        // {1} the system's text
    WriteGiveBackRoom,    // {1} the system's text
    WriteFailed,          // {1} the system's text
    WriteImageNotKept,    // {1} image
    WriteImageUnreadable, // {1} work file
    WriteImageShort,      // {1} work file
    SaveCreate,           // {1} the system's text; likewise the next five
    SaveSetMode,
    SaveSync,
    SaveClose,
    SaveRename,
    SaveWrite,
    LockFailed,          // {1} folder, {2} the system's text
    PathFailed,          // {1} path, {2} the system's text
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
    JwwtoolUsage,   // the whole --help text
    JwwtoolCommand, // the names of its arguments, as the help and usage errors give them
    JwwtoolFile,
    JwwtoolIn,
    JwwtoolOut,
    JwwtoolLoadFailed,   // {1} path, {2} why
    JwwtoolLoadFailedIn, // {1} path, {2} section of the file, {3} why
    JwwtoolSaveFailed,   // {1} path, {2} why
    JwwtoolNotDissolved, // {1} path, {2} why
    JwwtoolBadVersion,   // {1} value
    JwwtoolTrimSummary,  // {1} path, {2} entities, {3} copies, {4} deleted, {5} kept
    JwwtoolNotWritten,   // {1} path and why
    // the window (vellimor-gui): the captions of its controls and pages,
    // its own questions, its dialogs' titles and its questions' buttons
    WindowSourceList,       // Label1, above the source list
    WindowAdd,              // ButtonA; "&" marks the access key
    WindowRemove,           // ButtonR
    WindowClearAll,         // ButtonC
    WindowStart,            // Button3
    WindowExit,             // Button4
    WindowDestination,      // Label2, above the destination modes
    WindowDestSame,         // the three items of RadioGroup1
    WindowDestNumbered,     //
    WindowDestPrefixed,     //
    WindowDestFolder,       // Label3, above the destination folder
    WindowBrowse,           // Button1 and Button2
    WindowOnExisting,       // the caption of RadioGroup2
    WindowOverwrite,        // the four items of RadioGroup2
    WindowPreviousToBak,    //
    WindowPreviousToBk,     //
    WindowPreviousCopied,   //
    WindowMoveFolder,       // Label4, above the move-to folder
    WindowPageSources,      // the tabs of the three pages
    WindowPageDestination,  //
    WindowPageLog,          //
    WindowClearQuestion,    // ButtonC's question
    WindowCloseDuringRun,   // closing the window during a run
    WindowOpenTitle,        // the open dialog's title and its filter's name
    WindowOpenFilter,       //
    WindowDestFolderTitle,  // the folder pickers' titles
    WindowMoveFolderTitle,  //
    WindowEndSessionReason, // shown while the window holds the session's end back
    WindowYes,              // the buttons of the window's questions
    WindowNo,               //
    Count
};

// The text of id in language, with "{n}" replaced by the n-th of args (a
// placeholder without an argument stays as it is).
std::string MessageIn(TLanguage language, TMessage id,
                      std::initializer_list<std::string_view> args = {});

// The same with the arguments in a list.
std::string MessageIn(TLanguage language, TMessage id, const std::vector<std::string>& args);

// The text of id in the current language (CurrentLanguage).
std::string Message(TMessage id, std::initializer_list<std::string_view> args = {});

// A whole --help text (VellimorUsage, JwwtoolUsage) in the current language,
// naming the stop keys and the language rule of the system the program is
// built for.
std::string UsageText(TMessage usage);

} // namespace vellimor
