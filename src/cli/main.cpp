// vellimor: the batch run on the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "batch/batchrun.h"
#include "batch/pathname.h"
#include "cli/detailtext.h"
#include "cli/jsonreport.h"
#include "cli/options.h"
#include "cli/preview.h"
#include "cli/terminal.h"
#include "document/jwwdata.h"
#include "platform/platform.h"

using namespace vellimor;

int main(int argc, char** argv) {
    TCliOptions options = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.Error.empty()) {
        std::fprintf(stderr, "vellimor: %s\nTry 'vellimor --help'.\n", options.Error.c_str());
        return 2;
    }
    if (options.Help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.Version) {
        std::printf("vellimor %s\n", VellimorVersion);
        return 0;
    }

    const TLanguage language = DetectLanguage();
    TReportFile report;
    std::string reportError;
    if (!options.ReportPath.empty() && !report.Open(options.ReportPath, reportError)) {
        std::fprintf(stderr, "vellimor: %s%s\n", ReportFailedText(language).c_str(),
                     reportError.c_str());
        return 2;
    }

    if (!options.PreviewFolder.empty() && !platform::FolderExists(options.PreviewFolder) &&
        !platform::MakeFolder(options.PreviewFolder)) {
        std::fprintf(stderr, "vellimor: %s%s: %s\n", PreviewFailedText(language).c_str(),
                     options.PreviewFolder.c_str(), platform::LastErrorText().c_str());
        return 2;
    }
    const std::string previewFolder =
        options.PreviewFolder.empty() ? "" : NormaliseFolder(options.PreviewFolder);
    TBindImageStore images;
    images.CreateWorkFolder();
    int status;
    bool ran = false, previewFailed = false;
    {
        TJwwData doc(images);
        TTerminalSetup setup = DetectTerminal(options.AssumeYes);
        setup.Details = !options.Quiet;
        setup.Language = language;
        TTerminalFrontEnd frontEnd(setup);
        TBatchRun run(doc, frontEnd);
        frontEnd.OnEntryDone = [&](const TEntryReport& entry, const TTrimmedDrawing* trimmed) {
            if (!options.ReportPath.empty() && reportError.empty())
                report.Add(entry, reportError);
            if (!previewFolder.empty() && trimmed) {
                const TStatus drawn =
                    WritePreview(previewFolder, run.Entries, entry, *trimmed, language);
                if (!drawn) {
                    std::fprintf(stderr, "vellimor: %s%s\n", PreviewFailedText(language).c_str(),
                                 drawn.Message.c_str());
                    previewFailed = true;
                }
            }
        };
        InstallInterruptHandler();
        run.Settings = options.Settings;
        run.DryRun = options.DryRun;
        run.Entries = BuildEntryList(options.Paths, options.Recursive);
        TBatchOutcome outcome = run.Run();
        frontEnd.Finish();
        if (!run.Summary.empty())
            frontEnd.PrintLine(run.Summary);
        if (options.DryRun && !run.Summary.empty())
            frontEnd.PrintLine(DryRunNote(language));
        status = ExitCodeFor(outcome, run, InterruptRequested());
        ran = outcome == TBatchOutcome::Finished || outcome == TBatchOutcome::Aborted;
    }
    images.RemoveWorkFolder();
    if (previewFailed && status == 0)
        status = 1;
    if (ran && !options.ReportPath.empty() &&
        (!reportError.empty() || !report.Close(reportError))) {
        std::fprintf(stderr, "vellimor: %s%s\n", ReportFailedText(language).c_str(),
                     reportError.c_str());
        if (status == 0)
            status = 1;
    }
    return status;
}
