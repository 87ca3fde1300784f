// A small Windows host for the real plug-in DLLs: loads each one, checks its
// exports and table, runs every file operation in a scratch folder, and
// drives the modal dialog from a second thread the way a user would.
//
//   plugin_host PATHOPS.dll ASKBOX.dll SCRATCH-FOLDER
#include <windows.h>

#include <stdio.h>

#include "askbox.h"
#include "askbox_cases.h"
#include "pathops_cases.h"

namespace {

// The calling convention is part of the type because on 32-bit Windows a mismatch between caller
// and callee would corrupt the stack.
typedef const PluginFunction *(__cdecl *Inquire)(void);

// Every name must be exported as it stands (no underscore, no @N) and be the
// function the table names for it.
struct Export {
  std::string exported;
  std::string entry;  // its name in the table
};

// Looks each function up twice, once by its exported name and once through the table, and compares
// the addresses. For example, the export fRemoveFile must be the very function that the table
// lists as RemoveFile. GetProcAddress matches names exactly, so a decorated export is not found.
void CheckExports(HMODULE library, const std::vector<Export> &exports, Checks &checks) {
  Inquire inquire = (Inquire)(void *)GetProcAddress(library, "InquireFunction");
  checks.Expect(inquire != NULL, "InquireFunction is exported");
  if (inquire == NULL) {
    return;
  }
  const PluginFunction *table = inquire();
  for (const Export &e : exports) {
    FARPROC exported = GetProcAddress(library, e.exported.c_str());
    PluginOperation listed = FindOperation(table, e.entry.c_str());
    // The NULL test comes first because a name missing from both the exports and the table would
    // otherwise compare equal and pass.
    checks.Expect(exported != NULL && (void *)exported == (void *)listed,
                  e.exported + " is exported and is the table's " + e.entry);
  }
}

// The dialog template as stored in the DLL: a plain template with a font.
class TemplateReader {
 public:
  explicit TemplateReader(const BYTE *data) : at_(data) {}
  DWORD Dword() {
    DWORD value;
    // Copied with memcpy because a template's fields are packed in 16-bit steps, so a DWORD read
    // through a cast pointer could be misaligned.
    memcpy(&value, at_, 4);
    at_ += 4;
    return value;
  }
  int Word() {
    WORD value;
    memcpy(&value, at_, 2);
    at_ += 2;
    // Sign extension turns 0xffff into -1, the marker that Text looks for, and also lets
    // coordinates be negative. Callers that need the unsigned value mask it with 0xffff.
    return (short)value;
  }
  // A string, or an ordinal written as "#N".
  std::wstring Text() {
    // The word 0xffff announces an ordinal in the next word, so 0xffff 0x0080 is read as "#128".
    if (Word() == -1) {
      return L"#" + std::to_wstring(Word() & 0xffff);
    }
    // There was no marker, so the word just read is the first character, or the terminator of an
    // empty string, and has to be read again.
    at_ -= 2;
    std::wstring text;
    // The terminating zero is consumed too, which leaves the reader on the next field. Characters
    // from 0x8000 up arrive negative, and the cast to the 16-bit wchar_t restores them: 0xff2d,
    // the first letter of the font name, survives this way.
    for (int c; (c = Word()) != 0;) {
      text += (wchar_t)c;
    }
    return text;
  }
  // Moves to the next multiple of four counted from base: at offset 18 it adds 2, at offset 20 it
  // adds 0.
  void AlignDword(const BYTE *base) { at_ += (4 - (at_ - base) % 4) % 4; }
  const BYTE *at() const { return at_; }

 private:
  const BYTE *at_;
};

// For messages: the text's ASCII, other characters as '?'.
std::string Narrow(const std::wstring &text) {
  std::string narrow;
  for (wchar_t c : text) {
    narrow += c < 128 ? (char)c : '?';
  }
  return narrow;
}

struct ItemWant {
  int id;
  const wchar_t *windowClass;
  const wchar_t *text;
  int x, y, cx, cy;
  DWORD style;
};

void CheckDialogTemplate(HMODULE library, Checks &checks) {
  // Asks for one exact language, since a plain lookup could settle for another one. Japanese is 17
  // and the default sublanguage is 1, so the identifier is 1 * 1024 + 17 = 1041.
  HRSRC found = FindResourceExA(library, (LPCSTR)RT_DIALOG, MAKEINTRESOURCEA(IDD_ASKBOX),
                                MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
  checks.Expect(found != NULL, "dialog 101 in language 1041");
  if (found == NULL) {
    return;
  }
  const BYTE *base = (const BYTE *)LockResource(LoadResource(library, found));
  // From here on the calls must follow the layout of the stored template field by field. Each call
  // moves the reader, so adding, dropping or reordering one shifts everything read after it.
  TemplateReader t(base);
  checks.Expect(t.Dword() == (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT),
                "dialog style");
  // The extended style is skipped, not checked.
  t.Dword();
  int items = t.Word();
  // Declarators separated by commas are evaluated left to right, so the four words land in the
  // right variables. Arguments of a function call would not have that guarantee.
  int x = t.Word(), y = t.Word(), cx = t.Word(), cy = t.Word();
  checks.Expect(items == 3 && x == 0 && y == 0 && cx == 187 && cy == 89, "dialog place and controls");
  // The menu is stored before the window class, and && keeps the two reads in that order.
  checks.Expect(t.Text().empty() && t.Text().empty(), "no menu, the standard class");
  checks.Expect(t.Text() == L"\u30a8\u30c7\u30a3\u30c3\u30c8\u2606\u30dc\u30c3\u30af\u30b9", "caption");
  // The font size and name are present only because the style checked above contains DS_SETFONT.
  checks.Expect(t.Word() == 9, "font size");
  checks.Expect(t.Text() == L"\uff2d\uff33 \uff30\u30b4\u30b7\u30c3\u30af", "font name");

  // The rows stand in the order of the controls in the template. The classes are the predefined
  // ordinals: 128 is a button, 129 an edit field and 130 static text.
  const ItemWant want[] = {
      {IDOK, L"#128", L"OK", 66, 61, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
      {IDC_ANSWER, L"#129", L"", 17, 37, 154, 15, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
      {IDC_PROMPT, L"#130", L"Static", 16, 14, 157, 15, WS_CHILD | WS_VISIBLE | SS_LEFT},
  };
  // Bounded by the stored count and by the rows of want, so a template with a different number of
  // controls neither reads past its own end nor past the array.
  for (int i = 0; i < items && i < 3; i++) {
    // Each control starts on a DWORD boundary, while the strings before it may end on any 16-bit
    // one.
    t.AlignDword(base);
    DWORD style = t.Dword();
    t.Dword();
    int ix = t.Word(), iy = t.Word(), icx = t.Word(), icy = t.Word();
    int id = t.Word() & 0xffff;
    std::wstring windowClass = t.Text(), text = t.Text();
    t.Word();  // no creation data
    const ItemWant &w = want[i];
    std::string which = "control " + std::to_string(w.id);
    checks.Expect(id == w.id && windowClass == w.windowClass && text == w.text,
                  which + " is " + std::to_string(id) + " " + Narrow(windowClass) + " \"" + Narrow(text) + "\"");
    checks.Expect(ix == w.x && iy == w.y && icx == w.cx && icy == w.cy, which + " place");
    checks.Expect(style == w.style, which + " style");
  }
}

// The waiting loops add up only their sleeps, so the real time can be somewhat longer.
const DWORD WAIT_LIMIT_MS = 30000;

// Plays the user from a second thread: finds the dialog among the host
// thread's windows and posts keys to it, so they pass through the dialog
// manager as real key presses do.
class WindowDriver : public DialogDriver {
 public:
  explicit WindowDriver(DWORD hostThread) : hostThread_(hostThread) {}

  bool WaitForDialog() override {
    for (DWORD waited = 0; waited < WAIT_LIMIT_MS; waited += 20) {
      dialog_ = NULL;
      // FindDialog stores the handle through the pointer passed as LPARAM, and dialog_ stays NULL
      // when no window matches.
      EnumThreadWindows(hostThread_, FindDialog, (LPARAM)&dialog_);
      if (dialog_ != NULL) {
        answer_ = GetDlgItem(dialog_, IDC_ANSWER);
        return true;
      }
      Sleep(20);
    }
    return false;
  }
  std::string Prompt() override { return ItemText(IDC_PROMPT); }
  std::string Answer() override { return ItemText(IDC_ANSWER); }
  bool FocusInAnswer() override {
    GUITHREADINFO info;
    // GetGUIThreadInfo fails unless the size is filled in first. It is used because GetFocus would
    // report only the focus of the calling thread.
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(hostThread_, &info) && info.hwndFocus == answer_;
  }
  void Type(const std::string &text) override {
    // Replaces the selection, or inserts at the caret when nothing is selected. Being sent rather
    // than posted, it returns only after the host thread has changed the field.
    SendMessageA(answer_, EM_REPLACESEL, TRUE, (LPARAM)text.c_str());
  }
  void Escape() override {
    PostMessageA(answer_, WM_KEYDOWN, VK_ESCAPE, 1);
    // The low bit is a repeat count of 1, and the two top bits mark the key as previously down and
    // now released.
    PostMessageA(answer_, WM_KEYUP, VK_ESCAPE, 0xc0000001);
    Settle();
  }
  void CloseBox() override {
    PostMessageA(dialog_, WM_SYSCOMMAND, SC_CLOSE, 0);
    Settle();
  }
  bool IsOpen() override { return IsWindow(dialog_) && IsWindowVisible(dialog_); }
  // Enter presses the default button. There is no Settle here: the effect is seen when the
  // operation returns in RunWithWindows.
  void Ok() override {
    PostMessageA(answer_, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageA(answer_, WM_KEYUP, VK_RETURN, 0xc0000001);
  }

 private:
  static BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    char name[16];
    // "#32770" is the system's class for dialogs. A longer class name is cut to 15 characters,
    // which still cannot equal it. Returning FALSE ends the enumeration at the first match.
    if (GetClassNameA(window, name, sizeof name) && strcmp(name, "#32770") == 0 && IsWindowVisible(window)) {
      *(HWND *)found = window;
      return FALSE;
    }
    return TRUE;
  }
  std::string ItemText(int id) {
    // Larger than the 30000 characters an edit field accepts by default, so a full answer is not
    // cut.
    std::vector<char> text(40000);
    GetDlgItemTextA(dialog_, id, text.data(), (int)text.size());
    return text.data();
  }
  // Posted messages are handled in order: once a marker key typed after
  // them shows in the field, they have all been handled. The marker is
  // then taken back out with a backspace.
  void Settle() {
    PostMessageA(answer_, WM_CHAR, '~', 1);
    // Also ends when the dialog is gone, because the marker can then no longer appear.
    for (DWORD waited = 0; waited < WAIT_LIMIT_MS && IsWindow(dialog_); waited += 10) {
      std::string text = Answer();
      if (!text.empty() && text.back() == '~') {
        // Sent, so the field is back to its earlier text before the caller looks at it.
        SendMessageA(answer_, WM_CHAR, VK_BACK, 1);
        return;
      }
      Sleep(10);
    }
  }

  DWORD hostThread_;
  // Both handles are NULL until WaitForDialog succeeds, so a user function has to call it before
  // anything else.
  HWND dialog_ = NULL;
  HWND answer_ = NULL;
};

// Borrows the user function from RunWithWindows, which outlives the thread by waiting for it.
struct UserThread {
  const std::function<void(DialogDriver &)> *user;
  DWORD hostThread;
};

DWORD WINAPI RunUser(LPVOID parameter) {
  UserThread *thread = (UserThread *)parameter;
  WindowDriver driver(thread->hostThread);
  (*thread->user)(driver);
  return 0;
}

// The user's thread has to start first, because the operation blocks in the modal dialog until
// somebody closes it. The operation runs on the calling thread, whose id tells the driver where to
// search.
int RunWithWindows(PluginOperation operation, char **args, const std::function<void(DialogDriver &)> &user) {
  UserThread thread = {&user, GetCurrentThreadId()};
  HANDLE handle = CreateThread(NULL, 0, RunUser, &thread, 0, NULL);
  int result = operation(args);
  // The thread uses locals of this function, so they must not go away before it ends.
  WaitForSingleObject(handle, INFINITE);
  CloseHandle(handle);
  return result;
}

HMODULE Load(const char *path, Checks &checks) {
  HMODULE library = LoadLibraryA(path);
  checks.Expect(library != NULL, std::string("LoadLibrary ") + path);
  return library;
}

Inquire InquireOf(HMODULE library) { return (Inquire)(void *)GetProcAddress(library, "InquireFunction"); }

}  // namespace

// Exits with 2 for wrong usage, 1 when a check failed or none passed, and 0 otherwise. The
// libraries are never unloaded, since the tables and functions in use live inside them.
int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: plugin_host PATHOPS.dll ASKBOX.dll SCRATCH-FOLDER\n");
    return 2;
  }
  Checks checks;

  HMODULE pathops = Load(argv[1], checks);
  if (pathops != NULL && InquireOf(pathops) != NULL) {
    CheckExports(pathops,
                 {{"fRemoveFile", "RemoveFile"}, {"fRenameFile", "RenameFile"}, {"fMoveFile", "MoveFile"},
                  {"fCopyFile", "CopyFile"}, {"fMakeDir", "MakeDir"}, {"fRemoveDir", "RemoveDir"}},
                 checks);
    CheckFunctionTable(InquireOf(pathops),
                       {"RemoveFile", "RenameFile", "MoveFile", "CopyFile", "MakeDir", "RemoveDir"}, checks);
    // The folder must exist already and must not contain case1, case2 and so on from an earlier
    // run, or setting up those cases fails.
    RunPathopsCases(InquireOf(pathops)(), argv[3], checks);
  }

  HMODULE askbox = Load(argv[2], checks);
  if (askbox != NULL && InquireOf(askbox) != NULL) {
    CheckExports(askbox, {{"GetEditBox", "GetEditBox"}}, checks);
    CheckFunctionTable(InquireOf(askbox), {"GetEditBox"}, checks);
    CheckDialogTemplate(askbox, checks);
    RunAskboxCases(FindOperation(InquireOf(askbox)(), "GetEditBox"), RunWithWindows, checks);
  }

  for (const std::string &failure : checks.failures) {
    printf("FAILED: %s\n", failure.c_str());
  }
  printf("plugin_host: %d checks passed, %d failed\n", checks.passed, (int)checks.failures.size());
  return checks.failures.empty() && checks.passed > 0 ? 0 : 1;
}
