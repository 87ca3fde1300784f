// askbox: asks the user for one line of text in a modal dialog and hands the
// text back to the host.
#include "askbox.h"

#include <string.h>

namespace {

const PluginFunction FUNCTIONS[] = {
    {"GetEditBox", GetEditBox},
    {NULL, NULL},
};

HINSTANCE module;
// The prompt of the call in progress; only read while its dialog runs.
const char *prompt;
// The last answer given with OK; kept across calls until the next OK.
char answer[ASKBOX_TEXT_SIZE];

// Only OK (or Enter) ends the dialog: Escape, the close box and Alt+F4 come
// as IDCANCEL, which is left to the default handling, so the dialog stays.
INT_PTR CALLBACK AskProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    SetFocus(GetDlgItem(dialog, IDC_ANSWER));
    SetDlgItemTextA(dialog, IDC_PROMPT, prompt);
    return FALSE;  // the focus is set by hand
  }
  if (message == WM_COMMAND && wParam == IDOK) {
    GetWindowTextA(GetDlgItem(dialog, IDC_ANSWER), answer, ASKBOX_TEXT_SIZE);
    EndDialog(dialog, 1);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    module = instance;
  }
  return TRUE;
}

PLUGIN_EXPORT const PluginFunction *__cdecl InquireFunction(void) { return FUNCTIONS; }

// If the dialog cannot be shown, the host gets the previous answer again.
PLUGIN_EXPORT int __cdecl GetEditBox(char **args) {
  prompt = args[0];
  HWND owner = GetForegroundWindow();
  DialogBoxParamA(module, MAKEINTRESOURCEA(IDD_ASKBOX), owner, AskProc, 0);
  size_t length = 0;
  while (length < ASKBOX_TEXT_SIZE - 1 && answer[length] != 0) {
    length++;
  }
  memcpy(args[1], answer, length);
  args[1][length] = 0;
  return 1;
}
