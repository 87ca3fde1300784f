// Event trace for the headless runner: one line per event, prefixed by the
// number of frames (WaitFrame calls) so far. Off unless a trace file is open.
#pragma once

namespace vek {

bool TraceOpen(const char* path);
void TraceClose();
void TraceFlush();
// printf-style; the frame number and a newline are added.
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vek
