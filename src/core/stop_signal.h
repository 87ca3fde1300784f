// SIGTERM and SIGINT for the headless programs: the first asks the run to
// stop at the end of the current frame (so it can clean up); a second ends
// the process at once. Installed before SDL starts, so SDL leaves them be
// instead of turning them into a quit event that nobody reads headless.
#pragma once

namespace vek {

void CatchStopSignals();
// The stop signal received, or 0.
int StopSignal();
// Ends the process by the signal's default action, so that the caller sees
// it killed by that signal.
[[noreturn]] void EndBySignal(int signal);

}  // namespace vek
