// vellimor: the batch run on the command line.
#include <string>
#include <vector>

#include "batch/batchrun.h"
#include "batch/pathname.h"
#include "cli/entrylist.h"
#include "cli/jsonreport.h"
#include "cli/options.h"
#include "cli/preview.h"
#include "cli/terminal.h"
#include "cli/usageerror.h"
#include "document/jwwdata.h"
#include "messages/messages.h"
#include "platform/faultinjection.h"
#include "platform/filestatus.h"
#include "platform/folder.h"
#include "platform/lasterror.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "text/controlescapes.h"

using namespace vellimor;

namespace {

// Says, for every folder argument that brought no drawing, whether -r would.
void ReportEmptyFolders(const TEntryList& list) {
    for (const TEmptyFolder& f : list.EmptyFolders) {
        const std::string path = EscapeControls(f.Path);
        std::string note =
            f.Deeper ? Message(TMessage::FolderDrawingsDeeper, {path, std::to_string(f.Deeper)})
                     : Message(TMessage::FolderWithoutDrawings, {path});
        platform::WriteLine(stderr, note);
    }
}

} // namespace

int main(int argc, char** argv) {
    // Only the tests that run this program with a call failing set it.
    platform::ArmFaultFromEnvironment();
    SetLanguage(UserLanguage());
    TCliOptions options = ParseOptions(platform::ProgramArguments(argc, argv));
    if (int status = AnswerBeforeWork("vellimor", options.Error, options.Help,
                                      TMessage::VellimorUsage, options.Version);
        status >= 0)
        return status;

    TReportFile report;
    std::string reportError;
    if (!options.ReportPath.empty()) {
        if (const std::string refused = ReportPathRefusal(options.ReportPath); !refused.empty()) {
            platform::WriteLine(stderr, refused);
            return 2;
        }
    }
    const std::string& previewFolder = options.PreviewFolder;
    if (!previewFolder.empty() && !platform::FolderExists(previewFolder) &&
        !platform::MakeFolder(previewFolder)) {
        const TPhrase why(TMessage::PathFailed,
                          {previewFolder, SystemText(platform::LastErrorText())});
        platform::WriteLine(stderr, Message(TMessage::PictureNotWritten, {PhraseText(why)}));
        return 2;
    }

    TBindImageStore images;
    images.CreateWorkFolder();
    int status;
    bool ran = false, previewFailed = false;
    {
        TJwwData doc(images);
        TTerminalSetup setup = DetectTerminal(options.AssumeYes);
        setup.Details = !options.Quiet;
        TTerminalFrontEnd frontEnd(setup);
        InstallInterruptHandler(setup);
        TBatchRun run(doc, frontEnd);
        // The report line and the picture of every entry as it is done.
        frontEnd.OnEntryDone = [&](const TEntryReport& entry, const TTrimmedDrawing* trimmed) {
            if (!options.ReportPath.empty() && reportError.empty()) {
                if (std::FILE* stream = report.Stream())
                    frontEnd.PrintOn(stream, ReportLine(entry));
                else
                    report.Add(entry, reportError);
            }
            if (!previewFolder.empty() && trimmed) {
                const TStatus drawn = WritePreview(previewFolder, run.Entries, entry, *trimmed);
                if (!drawn) {
                    // The picture is named after the drawing.
                    frontEnd.PrintError(
                        Message(TMessage::PictureNotWritten, {EscapeControls(drawn.Text())}));
                    previewFailed = true;
                }
            }
        };
        run.Settings = options.Settings;
        run.DryRun = options.DryRun;
        // The report may replace no file of the run, not even in a dry run;
        // it is started once that is known.
        run.AcceptPlan = [&](const TRunPlan& plan) {
            if (options.ReportPath.empty())
                return true;
            std::string refused = ReportPlanRefusal(options.ReportPath, plan);
            if (refused.empty() && !report.Open(options.ReportPath, reportError))
                refused = Message(TMessage::ReportNotWritten, {reportError});
            if (!refused.empty())
                platform::WriteLine(stderr, refused);
            return refused.empty();
        };
        // A picture is drawn while its drawing is in memory, which only the
        // run in turn hands to the front end.
        if (!previewFolder.empty())
            run.Settings.Jobs = 1;
        TEntryList list = BuildEntryList(options.Paths, options.Recursive);
        ReportEmptyFolders(list);
        run.Entries = std::move(list.Entries);
        TBatchOutcome outcome = run.Run();
        frontEnd.Finish();
        if (!run.Summary.empty())
            frontEnd.PrintLine(run.Summary);
        if (options.DryRun && !run.Summary.empty())
            frontEnd.PrintLine(Message(TMessage::DryRunNote));
        // Naming nothing at all is what someone does who has yet to read the help.
        if (outcome == TBatchOutcome::Invalid && options.Paths.empty())
            platform::WriteText(stderr, Message(TMessage::TryHelp, {"vellimor"}) + "\n");
        status = ExitCodeFor(outcome, run, InterruptRequested());
        ran = outcome == TBatchOutcome::Finished || outcome == TBatchOutcome::Aborted;
    }
    images.RemoveWorkFolder();
    if (previewFailed && status == 0)
        status = 1;
    if (ran && !options.ReportPath.empty() &&
        (!reportError.empty() || !report.Close(reportError))) {
        platform::WriteLine(stderr, Message(TMessage::ReportNotWritten, {reportError}));
        if (status == 0)
            status = 1;
    }
    return status;
}
