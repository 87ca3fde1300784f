// One-line text entry for the outside host: a modal dialog with a prompt, an
// edit field and an OK button.
#ifndef VEK_ASKBOX_H
#define VEK_ASKBOX_H

#include "plugin_function.h"

#include "askbox_ids.h"

// Size of the answer buffer, and the least the host's output buffer must hold.
#define ASKBOX_TEXT_SIZE 1024

// args[0]: the prompt; args[1]: the host's buffer of ASKBOX_TEXT_SIZE bytes.
// Always answers 1.
PLUGIN_EXPORT int __cdecl GetEditBox(char **args);

#endif
