/*
 * Writes event lines to a single trace file, and does nothing while none is open.
 */
#include "core/trace.h"

#include <cstdarg>
#include <cstdio>

#include "core/frame.h"

namespace vek {

namespace {
FILE* traceFile = nullptr;
}

bool TraceOpen(const char* path) {
  // Any earlier trace is closed first, so a failed open leaves tracing off.
  TraceClose();
  traceFile = std::fopen(path, "w");
  return traceFile != nullptr;
}

void TraceClose() {
  if (traceFile != nullptr) {
    std::fclose(traceFile);
    traceFile = nullptr;
  }
}

void TraceFlush() {
  if (traceFile != nullptr) {
    std::fflush(traceFile);
  }
}

void Trace(const char* format, ...) {
  if (traceFile == nullptr) {
    return;
  }
  std::fprintf(traceFile, "%u ", frameCount);
  va_list args;
  va_start(args, format);
  std::vfprintf(traceFile, format, args);
  va_end(args);
  std::fputc('\n', traceFile);
}

}  // namespace vek
