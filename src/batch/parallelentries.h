// Converting the entries of a run side by side: every entry on a thread with
// a document of its own, an entry only once the earlier entries it shares a
// file with are done, and every finished entry reported to the front end in
// list order exactly as a run in turn reports it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "batch/frontend.h"
#include "batch/runplan.h"

namespace vellimor {

class TJwwData;

// What one entry's conversion added to the run's counters and reports.
struct TEntryCounts {
    int Converted = 0;
    int Partial = 0;
    int Failed = 0;
    TEntryReport Report; // and what the run learnt about it
    // The entry ran out of memory before any file was touched: converted
    // again alone, it may fit where it did not beside others.
    bool RetryAlone = false;
};

// The most entries converted side by side: each holds a work folder and a
// temporary file that a forced exit must be able to remove.
constexpr unsigned MaxJobs = 64;

// The jobs a run uses: jobs when above 0, else one per processor; never
// more than MaxJobs or the entries, and at least 1.
unsigned JobCount(int jobs, std::size_t entries);

class TParallelEntries {
  public:
    // Converts entry i on doc (a document of the calling thread, empty at
    // the start), reporting to frontEnd, and answers its counts.
    using TConvert =
        std::function<TEntryCounts(std::size_t i, TJwwData& doc, TBatchFrontEnd& frontEnd)>;

    TParallelEntries(std::size_t count, unsigned jobs, const TRunPlan& plan, TConvert convert)
        : Count(count), Jobs(jobs), Plan(plan), Convert(std::move(convert)) {}

    // Converts the entries on up to jobs threads. Each entry is reported on
    // the calling thread in list order: SetProgress once it is taken up,
    // then, when it is finished, its log lines and status texts as it made
    // them (of status texts in a row only the last), then add with its
    // counts. Drawings in hand go to frontEnd.DrawingInHand at once, on
    // the converting thread. An entry that answers RetryAlone after running
    // beside others is converted again once no other entry runs, with none
    // started beside it, and only that second conversion is reported, so
    // that memory shared by the jobs does not change outcomes.
    // frontEnd.AbortRequested is
    // polled while entries run: once it answers true no entry starts, the
    // running ones finish and are reported, and Run answers true. An
    // exception of a conversion is thrown again once every thread stopped.
    // Answers nothing, having converted nothing, when no thread can be had.
    std::optional<bool> Run(TBatchFrontEnd& frontEnd,
                            const std::function<void(const TEntryCounts&)>& add);

  private:
    std::size_t Count;
    unsigned Jobs;
    const TRunPlan& Plan;
    TConvert Convert;
};

} // namespace vellimor
