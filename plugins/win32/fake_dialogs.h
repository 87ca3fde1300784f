// Scripting the stand-in's dialogs from a test. A dialog opens only for a
// template registered here; while it runs, the test's script plays the user
// (types, presses buttons) through the functions below, on the same thread.
#ifndef VEK_WIN32_FAKE_DIALOGS_H
#define VEK_WIN32_FAKE_DIALOGS_H

#include <functional>
#include <string>
#include <vector>

#include "windows.h"

namespace win32fake {

struct Control {
  int id;
  std::string text;
};

// The single-line edit control's default limit on typed text.
const size_t EDIT_LIMIT = 30000;

// Makes templateId a dialog of the given controls (replacing any earlier one).
void RegisterDialog(int templateId, std::vector<Control> controls);
// Removes every registered dialog, the script, the foreground window and the
// record of calls.
void Reset();

// Runs while each dialog is open, after WM_INITDIALOG. A dialog the script
// leaves open is counted in UnendedDialogs() and the call fails with -1.
void SetScript(std::function<void(HWND dialog)> script);

struct DialogCall {
  HINSTANCE module;
  LPCSTR templateName;
  HWND owner;
};
// Every DialogBoxParamA call so far, opened or not.
const std::vector<DialogCall> &DialogCalls();
int UnendedDialogs();

// A top-level window to stand in the foreground (NULL for none).
HWND MakeWindow();
void SetForeground(HWND window);

// Inside a script: what the user sees and does.
std::string Text(HWND window);
HWND Focus();
bool IsOpen(HWND dialog);
// Types text at the end of an edit control, up to EDIT_LIMIT.
void Type(HWND control, const std::string &text);
// Sends WM_COMMAND for a button click, or for Escape / the close box with IDCANCEL.
INT_PTR Command(HWND dialog, int id);

}  // namespace win32fake

#endif
