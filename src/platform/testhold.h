// A hold point for the tests that signal the real program, test-only: it
// lets a test stop the program at a known moment instead of at whatever
// moment its signal happens to arrive. Switched on by the environment
// variable VELLIMOR_TEST_HOLD=N:K:MARKER, which only tests set: the N-th save
// to be put in place (TAtomicFile::Commit, counted over every thread) first
// creates the file MARKER, then waits until K stop signals have arrived in
// all, and only then goes on; with K = 0 it waits for as long as the program
// runs (until a second stop signal or a kill ends it, so that the save is
// never put in place). Without the variable it does nothing.
#pragma once

namespace vellimor::platform {

// The hold point, called by TAtomicFile::Commit before the file takes its
// place.
void HoldForTest();

} // namespace vellimor::platform
