// The stand-in's dialog calls: windows are plain records, a modal dialog runs
// the test's script instead of a message loop.
#include <map>
#include <memory>

#include "fake_dialogs.h"

// The record behind an HWND, used for top-level windows, dialogs and controls alike. A control
// uses id, text and parent; a dialog uses children, proc, open and result.
struct HWND__ {
  int id = 0;
  std::string text;
  HWND__ *parent = nullptr;
  std::vector<std::unique_ptr<HWND__>> children;
  DLGPROC proc = nullptr;
  bool open = false;
  INT_PTR result = 0;
};

namespace {

struct FakeState {
  std::map<int, std::vector<win32fake::Control>> templates;
  std::function<void(HWND)> script;
  std::vector<win32fake::DialogCall> calls;
  std::vector<std::unique_ptr<HWND__>> windows;  // kept for the whole test
  HWND foreground = nullptr;
  HWND focus = nullptr;
  int unended = 0;
};

FakeState &State() {
  // One state serves the whole process, so a test has to call Reset to be free of the previous
  // one.
  static FakeState state;
  return state;
}

HWND NewWindow() {
  // The vector holds pointers, so its growth does not move the records and handles given out
  // earlier stay valid.
  State().windows.push_back(std::make_unique<HWND__>());
  return State().windows.back().get();
}

}  // namespace

namespace win32fake {

void RegisterDialog(int templateId, std::vector<Control> controls) {
  State().templates[templateId] = std::move(controls);
}

// Also destroys every window, so handles obtained before the call must not be used afterwards.
void Reset() { State() = FakeState(); }

void SetScript(std::function<void(HWND)> script) { State().script = std::move(script); }

const std::vector<DialogCall> &DialogCalls() { return State().calls; }

int UnendedDialogs() { return State().unended; }

HWND MakeWindow() { return NewWindow(); }

void SetForeground(HWND window) { State().foreground = window; }

std::string Text(HWND window) { return window ? window->text : std::string(); }

HWND Focus() { return State().focus; }

bool IsOpen(HWND dialog) { return dialog->open; }

void Type(HWND control, const std::string &text) {
  // With 29998 characters present there is room for 2, so typing "abc" adds "ab". The comparison
  // keeps the unsigned subtraction from wrapping when SetDlgItemTextA has stored a text beyond the
  // limit.
  size_t room = EDIT_LIMIT > control->text.size() ? EDIT_LIMIT - control->text.size() : 0;
  control->text += text.substr(0, room);
}

INT_PTR Command(HWND dialog, int id) {
  // A click's notification code is 0 and the button's window travels in lParam.
  return dialog->proc(dialog, WM_COMMAND, (WPARAM)id, (LPARAM)GetDlgItem(dialog, id));
}

}  // namespace win32fake

extern "C" {

HWND GetForegroundWindow(void) { return State().foreground; }

INT_PTR DialogBoxParamA(HINSTANCE module, LPCSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM initParam) {
  // Recorded before the checks below, so failed calls are listed too.
  State().calls.push_back({module, templateName, owner});
  if (!IS_INTRESOURCE(templateName)) {
    return -1;
  }
  auto found = State().templates.find((int)(uintptr_t)templateName);
  if (found == State().templates.end()) {
    return -1;
  }
  HWND dialog = NewWindow();
  dialog->proc = proc;
  dialog->open = true;
  // The controls must exist before WM_INITDIALOG, because the dialog procedure may already fill or
  // focus them there.
  for (const win32fake::Control &control : found->second) {
    auto child = std::make_unique<HWND__>();
    child->id = control.id;
    child->text = control.text;
    child->parent = dialog;
    dialog->children.push_back(std::move(child));
  }
  // The return value is ignored, so the focus moves only if the procedure calls SetFocus itself.
  proc(dialog, WM_INITDIALOG, 0, initParam);
  // The procedure may have ended the dialog during WM_INITDIALOG, and then the script does not
  // run.
  if (dialog->open && State().script) {
    State().script(dialog);
  }
  // With no message loop, nothing could close the dialog after the script has returned.
  if (dialog->open) {
    dialog->open = false;
    State().unended++;
    return -1;
  }
  return dialog->result;
}

HWND GetDlgItem(HWND dialog, int id) {
  for (auto &child : dialog->children) {
    if (child->id == id) {
      return child.get();
    }
  }
  return nullptr;
}

HWND SetFocus(HWND window) {
  HWND previous = State().focus;
  State().focus = window;
  return previous;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) {
    return FALSE;
  }
  control->text = text ? text : "";
  return TRUE;
}

// Copies at most maxCount - 1 bytes and always ends them with a NUL.
int GetWindowTextA(HWND window, LPSTR buffer, int maxCount) {
  if (window == nullptr || maxCount <= 0) {
    return 0;
  }
  // With "hello" and maxCount 4, three bytes are copied, the NUL goes to index 3 and the result is
  // 3.
  size_t count = window->text.copy(buffer, (size_t)maxCount - 1);
  buffer[count] = 0;
  return (int)count;
}

// Only marks the dialog as closed. The record survives, so the script can go on and ask IsOpen,
// and DialogBoxParamA hands the result out once the script has returned.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  dialog->open = false;
  dialog->result = result;
  return TRUE;
}
}
