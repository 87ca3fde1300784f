#include "askbox.h"

#include "askbox_cases.h"
#include "fake_dialogs.h"
#include "native_support.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace {

HINSTANCE FakeModule(uintptr_t value) { return reinterpret_cast<HINSTANCE>(value); }

// Plays the user through the stand-in's script, which runs inside the modal call.
class FakeDriver : public DialogDriver {
 public:
  explicit FakeDriver(HWND dialog) : dialog_(dialog) {}
  bool WaitForDialog() override { return dialog_ != nullptr; }
  std::string Prompt() override { return win32fake::Text(GetDlgItem(dialog_, IDC_PROMPT)); }
  std::string Answer() override { return win32fake::Text(GetDlgItem(dialog_, IDC_ANSWER)); }
  bool FocusInAnswer() override { return win32fake::Focus() == GetDlgItem(dialog_, IDC_ANSWER); }
  void Type(const std::string &text) override { win32fake::Type(GetDlgItem(dialog_, IDC_ANSWER), text); }
  // The dialog manager turns both into the cancel command.
  void Escape() override { win32fake::Command(dialog_, IDCANCEL); }
  void CloseBox() override { win32fake::Command(dialog_, IDCANCEL); }
  bool IsOpen() override { return win32fake::IsOpen(dialog_); }
  void Ok() override { win32fake::Command(dialog_, IDOK); }

 private:
  HWND dialog_;
};

int RunWithFake(PluginOperation operation, char **args, const std::function<void(DialogDriver &)> &user) {
  win32fake::SetScript([&](HWND dialog) {
    FakeDriver driver(dialog);
    user(driver);
  });
  return operation(args);
}

class Askbox : public ::testing::Test {
 protected:
  void SetUp() override {
    win32fake::Reset();
    win32fake::RegisterDialog(IDD_ASKBOX, {{IDOK, "OK"}, {IDC_ANSWER, ""}, {IDC_PROMPT, "Static"}});
    DllMain(FakeModule(0x4000), DLL_PROCESS_ATTACH, nullptr);
  }

  // One call whose user types text and chooses OK; answers what the host got.
  std::string Ask(const char *prompt, const std::string &text) {
    std::vector<char> out(ASKBOX_TEXT_SIZE, '#');
    char *args[2] = {const_cast<char *>(prompt), out.data()};
    RunWithFake(GetEditBox, args, [&](DialogDriver &user) {
      user.Type(text);
      user.Ok();
    });
    return out.data();
  }
};

// First in this file: the answer buffer is empty only until the first OK.
TEST_F(Askbox, DialogThatCannotOpenGivesThePreviousAnswer) {
  win32fake::Reset();  // no template: the dialog cannot be created
  std::vector<char> out(ASKBOX_TEXT_SIZE, '#');
  char prompt[] = "p";
  char *args[2] = {prompt, out.data()};
  EXPECT_EQ(GetEditBox(args), 1);
  if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1) {
    EXPECT_STREQ(out.data(), "");  // nothing answered yet in this process
  }

  SetUp();
  EXPECT_EQ(Ask("p", "earlier"), "earlier");
  win32fake::Reset();
  out.assign(ASKBOX_TEXT_SIZE, '#');
  EXPECT_EQ(GetEditBox(args), 1);
  EXPECT_STREQ(out.data(), "earlier");
}

TEST_F(Askbox, TableHoldsGetEditBox) {
  Checks checks;
  CheckFunctionTable(InquireFunction, {"GetEditBox"}, checks);
  ExpectAllPassed(checks);
  EXPECT_EQ(InquireFunction()[0].function, GetEditBox);
}

TEST_F(Askbox, UserCases) {
  Checks checks;
  RunAskboxCases(GetEditBox, RunWithFake, checks);
  ExpectAllPassed(checks);
  EXPECT_EQ(win32fake::UnendedDialogs(), 0);
}

// The template comes from the module stored at attach time, the owner is the
// foreground window (none when there is none).
TEST_F(Askbox, DialogComesFromTheModuleAndIsOwnedByTheForegroundWindow) {
  DllMain(FakeModule(0x5000), DLL_THREAD_ATTACH, nullptr);  // only attach stores the module
  EXPECT_EQ(DllMain(FakeModule(0x5000), DLL_PROCESS_DETACH, nullptr), TRUE);
  Ask("p", "");
  HWND window = win32fake::MakeWindow();
  win32fake::SetForeground(window);
  Ask("p", "");

  const auto &calls = win32fake::DialogCalls();
  ASSERT_EQ(calls.size(), 2u);
  for (const auto &call : calls) {
    EXPECT_EQ(call.module, FakeModule(0x4000));
    EXPECT_EQ(call.templateName, MAKEINTRESOURCEA(IDD_ASKBOX));
  }
  EXPECT_EQ(calls[0].owner, nullptr);
  EXPECT_EQ(calls[1].owner, window);
}

}  // namespace
