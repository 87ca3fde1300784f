// Fuzzes the stage text parser: any text either is refused with diagnostics
// or compiles to maps that turn back into text compiling to the same maps.
#include <cstdint>
#include <string>
#include <vector>

#include "stagefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vek::stages;
  const std::string text(reinterpret_cast<const char*>(data), size);
  StageMap map;
  std::vector<Diagnostic> errors;
  if (ParseStage(text, "fuzz.stage", map, errors)) {
    LintStage(map, "fuzz.stage");
    StageMap again;
    std::vector<Diagnostic> againErrors;
    if (!ParseStage(FormatStage(map), "again.stage", again, againErrors) ||
        again.layers != map.layers) {
      __builtin_trap();
    }
  }
  return 0;
}
