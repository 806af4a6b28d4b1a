// vellimor: the batch run on the command line.
#include <string>
#include <vector>

#include "batch/batchrun.h"
#include "cli/entrylist.h"
#include "cli/options.h"
#include "cli/terminal.h"
#include "cli/usageerror.h"
#include "document/jwwdata.h"
#include "messages/messages.h"
#include "platform/platform.h"

using namespace vellimor;

namespace {

// Says, for every folder argument that brought no drawing, whether -r would.
void ReportEmptyFolders(const TEntryList& list) {
    for (const TEmptyFolder& f : list.EmptyFolders) {
        std::string note =
            f.Deeper ? Message(TMessage::FolderDrawingsDeeper, {f.Path, std::to_string(f.Deeper)})
                     : Message(TMessage::FolderWithoutDrawings, {f.Path});
        platform::WriteText(stderr, note + "\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    SetLanguage(UserLanguage());
    TCliOptions options = ParseOptions(platform::ProgramArguments(argc, argv));
    if (int status = AnswerBeforeWork("vellimor", options.Error, options.Help,
                                      TMessage::VellimorUsage, options.Version);
        status >= 0)
        return status;

    TBindImageStore images;
    images.CreateWorkFolder();
    int status;
    {
        TJwwData doc(images);
        const TTerminalSetup setup = DetectTerminal(options.AssumeYes);
        TTerminalFrontEnd frontEnd(setup);
        InstallInterruptHandler(setup);
        TBatchRun run(doc, frontEnd);
        run.Settings = options.Settings;
        TEntryList list = BuildEntryList(options.Paths, options.Recursive);
        ReportEmptyFolders(list);
        run.Entries = std::move(list.Entries);
        TBatchOutcome outcome = run.Run();
        frontEnd.Finish();
        if (!run.Summary.empty())
            frontEnd.PrintLine(run.Summary);
        status = ExitCodeFor(outcome, run, InterruptRequested());
    }
    images.RemoveWorkFolder();
    return status;
}
