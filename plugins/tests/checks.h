// A tiny check list shared by the native suites and the Windows host program:
// the same cases run against the stand-in layer and against the real DLLs.
#ifndef VEK_PLUGIN_CHECKS_H
#define VEK_PLUGIN_CHECKS_H

#include <string>
#include <vector>

#include "plugin_function.h"

struct Checks {
  int passed = 0;
  std::vector<std::string> failures;

  void Expect(bool ok, const std::string &what) {
    if (ok) {
      passed++;
    } else {
      failures.push_back(what);
    }
  }
};

// Checks that the table holds exactly these names in this order, each with a
// function, then the NULL entry, and that every call returns the same table.
void CheckFunctionTable(const PluginFunction *(*inquire)(void), const std::vector<std::string> &names,
                        Checks &checks);

// The function of the named entry, or NULL.
PluginOperation FindOperation(const PluginFunction *table, const char *name);

#endif
