// Stop signals: the handler of the signals (Ctrl-C and its kin) that ask the
// program to stop, and the files a forced exit removes before the program
// ends.
#pragma once

#include <string>

namespace vellimor::platform {

// Handles the signals that ask the program to stop (SIGINT from Ctrl-C,
// SIGTERM, SIGHUP) and ignores SIGXFSZ, so that a write past the file-size
// limit fails as a write error instead of killing the process. The first stop
// signal writes note (or the first note of a later SetInterruptNotes) to the
// standard error stream and returns, without restarting an interrupted read;
// any later one writes the last note of SetInterruptNotes (none until it is
// called), removes the files registered for the forced exit (temporary files
// of saves, the work folders' files and the folders) and ends the program at
// once with exitStatus. note must live until the program ends.
// On Windows the stop signals are Ctrl-C and Ctrl-Break, the console's
// closing, and the session's end (logging off, shutting down), which reaches
// a hidden top-level window of the program's, made on a thread of its own
// (SessionWindowClass; where no window can be made, as without a display,
// the program runs without it). Windows ends the process as soon as the
// handler of a closing or of the session's end returns, so that handler
// returns not at all: the event counts as a stop but never stops at once,
// and the handler waits while the program finishes the file in hand and
// ends (up to 4.5 seconds, within the 5 that Windows allows), then stops as
// a later stop signal does.
void InstallInterruptHandler(const char* note, int exitStatus);
// Windows: the class name of the hidden window that takes the session's end.
inline constexpr const char* SessionWindowClass = "VellimorSessionEnd";
// Windows: the reason the session's end shows for the program while it
// waits for it (UTF-8; empty: none); it must live until the program ends.
// Safe to call at any time; elsewhere it does nothing.
void SetSessionEndReason(const char* reason);
// The notes the interrupt handler writes from now on (empty texts write
// nothing); both must live until the program ends. Safe to call at any time.
void SetInterruptNotes(const char* first, const char* last);
// How many stop signals arrived since InstallInterruptHandler; safe to poll
// from any thread.
int InterruptCount();

// Registers a file that the forced exit (a second interrupt) removes before
// the program ends; answers a ticket for ForgetOnForcedExit, or -1 when the
// path is too long or too many are registered.
int RemoveOnForcedExit(const std::string& path);
// Unregisters the file of ticket (nothing for -1).
void ForgetOnForcedExit(int ticket);

} // namespace vellimor::platform
