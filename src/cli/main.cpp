// vellimor: the batch run on the command line.
#include <string>
#include <vector>

#include "batch/batchrun.h"
#include "cli/options.h"
#include "cli/terminal.h"
#include "document/jwwdata.h"
#include "platform/platform.h"

using namespace vellimor;

int main(int argc, char** argv) {
    TCliOptions options = ParseOptions(platform::ProgramArguments(argc, argv));
    if (!options.Error.empty()) {
        platform::WriteText(stderr, "vellimor: " + options.Error + "\nTry 'vellimor --help'.\n");
        return 2;
    }
    if (options.Help) {
        platform::WriteText(stdout, UsageText());
        return 0;
    }
    if (options.Version) {
        platform::WriteText(stdout, std::string("vellimor ") + VellimorVersion + "\n");
        return 0;
    }

    TBindImageStore images;
    images.CreateWorkFolder();
    int status;
    {
        TJwwData doc(images);
        TTerminalFrontEnd frontEnd(DetectTerminal(options.AssumeYes));
        InstallInterruptHandler();
        TBatchRun run(doc, frontEnd);
        run.Settings = options.Settings;
        run.Entries = BuildEntryList(options.Paths, options.Recursive);
        TBatchOutcome outcome = run.Run();
        frontEnd.Finish();
        if (!run.Summary.empty())
            frontEnd.PrintLine(run.Summary);
        status = ExitCodeFor(outcome, run, InterruptRequested());
    }
    images.RemoveWorkFolder();
    return status;
}
