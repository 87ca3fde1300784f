// Keys by name in the page: the browser's SDL calls every key "unknown key",
// so the names come from the table of the keys a page receives.
#include "platform/browser_keys.h"
#include "platform/key_file.h"

namespace vek {

bool KeyByName(const std::string& name, int& key) {
  for (const BrowserKey& k : BROWSER_KEYS) {
    if (name == k.name) {
      key = k.code;
      return true;
    }
  }
  return false;
}

}  // namespace vek
