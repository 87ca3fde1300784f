// The file operations' cases, run in fresh folders under root.
#ifndef VEK_PATHOPS_CASES_H
#define VEK_PATHOPS_CASES_H

#include <string>

#include "checks.h"

void RunPathopsCases(const PluginFunction *table, const std::string &root, Checks &checks);

#endif
