// File and directory operations for the outside host. Each takes the host's
// argument strings and answers 0 or -1 (the directory operations always 0).
#ifndef VEK_PATHOPS_H
#define VEK_PATHOPS_H

#include "plugin_function.h"

PLUGIN_EXPORT int __cdecl fRemoveFile(char **args);
PLUGIN_EXPORT int __cdecl fRenameFile(char **args);
PLUGIN_EXPORT int __cdecl fMoveFile(char **args);
PLUGIN_EXPORT int __cdecl fCopyFile(char **args);
PLUGIN_EXPORT int __cdecl fMakeDir(char **args);
PLUGIN_EXPORT int __cdecl fRemoveDir(char **args);

#endif
