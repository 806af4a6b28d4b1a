// vellimor: the batch run on the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "batch/batchrun.h"
#include "cli/options.h"
#include "cli/terminal.h"
#include "document/jwwdata.h"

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
