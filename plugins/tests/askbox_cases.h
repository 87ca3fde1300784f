// The text-entry dialog's cases. A harness runs the operation while a
// DialogDriver plays the user in the open dialog: natively through the
// stand-in's script, on Windows from a second thread against the real window.
#ifndef VEK_ASKBOX_CASES_H
#define VEK_ASKBOX_CASES_H

#include <functional>
#include <string>

#include "checks.h"

class DialogDriver {
 public:
  virtual ~DialogDriver() = default;
  // False when no dialog came up.
  virtual bool WaitForDialog() = 0;
  virtual std::string Prompt() = 0;
  virtual std::string Answer() = 0;
  virtual bool FocusInAnswer() = 0;
  virtual void Type(const std::string &text) = 0;
  // Escape in the edit field, and a click on the close box.
  virtual void Escape() = 0;
  virtual void CloseBox() = 0;
  virtual bool IsOpen() = 0;
  virtual void Ok() = 0;
};

// Calls the operation with args and has user play in the dialog it opens;
// answers the operation's result.
using DialogHarness = std::function<int(PluginOperation operation, char **args,
                                        const std::function<void(DialogDriver &)> &user)>;

void RunAskboxCases(PluginOperation getEditBox, const DialogHarness &harness, Checks &checks);

#endif
