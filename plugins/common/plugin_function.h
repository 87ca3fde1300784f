// The calling contract between a plug-in and its host: the host calls
// InquireFunction, gets a table of {name, function} entries ending with a
// NULL entry, and then calls the operations by name with an array of
// NUL-terminated strings. Every export uses the C calling convention.
#ifndef VEK_PLUGIN_FUNCTION_H
#define VEK_PLUGIN_FUNCTION_H

#include <windows.h>

#ifdef _WIN32
#define PLUGIN_EXPORT extern "C" __declspec(dllexport)
#else
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif

typedef int(__cdecl *PluginOperation)(char **args);

struct PluginFunction {
  const char *name;
  PluginOperation function;
};

PLUGIN_EXPORT const PluginFunction *__cdecl InquireFunction(void);

#endif
