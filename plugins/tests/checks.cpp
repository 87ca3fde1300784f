/*
 * Walks tables of name and function pairs closed by a NULL entry, and writes what it finds into
 * the caller's Checks list.
 */
#include "checks.h"

#include <string.h>

void CheckFunctionTable(const PluginFunction *(*inquire)(void), const std::vector<std::string> &names,
                        Checks &checks) {
  const PluginFunction *table = inquire();
  checks.Expect(table != NULL, "InquireFunction returns a table");
  if (table == NULL) {
    return;
  }
  for (size_t i = 0; i < names.size(); i++) {
    bool named = table[i].name != NULL && names[i] == table[i].name;
    checks.Expect(named, "entry " + std::to_string(i) + " is " + names[i]);
    checks.Expect(table[i].function != NULL, "entry " + names[i] + " has a function");
    // A wrong name may already be the closing entry, so reading further could run off the table.
    if (!named) {
      return;
    }
  }
  // Reading this entry is in bounds because the loop found a name in each one before it.
  const PluginFunction &last = table[names.size()];
  checks.Expect(last.name == NULL && last.function == NULL, "the table ends with the NULL entry");
  checks.Expect(inquire() == table, "every call returns the same table");
}

PluginOperation FindOperation(const PluginFunction *table, const char *name) {
  for (; table->name != NULL; table++) {
    if (strcmp(table->name, name) == 0) {
      return table->function;
    }
  }
  return NULL;
}
