#include "askbox_cases.h"

#include <string.h>

#include "askbox.h"

namespace {

struct AskCase {
  const char *title;
  std::string prompt;
  std::string typed;
  std::string expected;
  bool tryToLeave;  // Escape and the close box before OK
};

// Letters in a cycle, so that a cut in the wrong place shows.
std::string Letters(size_t size) {
  std::string text(size, ' ');
  for (size_t i = 0; i < size; i++) {
    text[i] = (char)('a' + i % 26);
  }
  return text;
}

// In this order: each case starts after the previous one's answer, so an
// empty answer and an empty field both follow a non-empty one.
const std::vector<AskCase> &Cases() {
  static const std::vector<AskCase> cases = {
      {"a short answer", "Your name:", "hello", "hello", false},
      {"an empty answer and an empty prompt", "", "", "", false},
      {"Escape and the close box do not end it", "Stay?", "stay", "stay", true},
      {"a long answer is cut to 1023 bytes", "Long", Letters(1500), Letters(ASKBOX_TEXT_SIZE - 1), false},
      {"an answer of 1023 bytes is whole", "Exact", Letters(ASKBOX_TEXT_SIZE - 1),
       Letters(ASKBOX_TEXT_SIZE - 1), false},
  };
  return cases;
}

const size_t GUARD = 16;

}  // namespace

void RunAskboxCases(PluginOperation getEditBox, const DialogHarness &harness, Checks &checks) {
  for (const AskCase &c : Cases()) {
    std::string title = c.title;
    std::vector<char> prompt(c.prompt.begin(), c.prompt.end());
    prompt.push_back(0);
    // The host's buffer, filled with a mark that shows what was written.
    std::vector<char> out(ASKBOX_TEXT_SIZE + GUARD, '#');
    char *args[2] = {prompt.data(), out.data()};

    int result = harness(getEditBox, args, [&](DialogDriver &user) {
      if (!user.WaitForDialog()) {
        checks.Expect(false, title + ": the dialog comes up");
        return;
      }
      checks.Expect(user.Prompt() == c.prompt, title + ": the prompt shows \"" + user.Prompt() + "\"");
      checks.Expect(user.Answer().empty(), title + ": the field starts empty");
      checks.Expect(user.FocusInAnswer(), title + ": the field has the focus");
      user.Type(c.typed);
      if (c.tryToLeave) {
        user.Escape();
        checks.Expect(user.IsOpen(), title + ": open after Escape");
        user.CloseBox();
        checks.Expect(user.IsOpen(), title + ": open after the close box");
      }
      user.Ok();
    });

    checks.Expect(result == 1, title + ": result " + std::to_string(result));
    size_t length = strnlen(out.data(), out.size());
    std::string answer(out.data(), length);
    checks.Expect(answer == c.expected, title + ": answer of " + std::to_string(answer.size()) + " bytes");
    bool untouched = length < ASKBOX_TEXT_SIZE;
    for (size_t i = length + 1; i < out.size(); i++) {
      untouched = untouched && out[i] == '#';
    }
    checks.Expect(untouched, title + ": nothing written past the answer's NUL");
  }
}
