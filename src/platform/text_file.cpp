/*
 * Reads a text file line by line, cuts comments and hands what is left to a callback.
 */
#include "platform/text_file.h"

#include <fstream>

namespace vek {

std::string TrimBlanks(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) {
    return "";
  }
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

int ParseIndex(const std::string& text, int limit) {
  // At most four digits keeps std::stoi within int: "0012" gives 12, "00012" gives -1.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) {
    return -1;
  }
  const int value = std::stoi(text);
  return value < limit ? value : -1;
}

bool ForEachLine(const char* path, const std::function<void(int, const std::string&)>& line) {
  std::ifstream in(path);
  if (!in) {
    return false;
  }
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    const size_t hash = text.find('#');
    if (hash != std::string::npos) {
      // Just the first "#" is examined: "a = 5 # x" becomes "a = 5 ", while "a = # x" stays whole.
      const std::string before = TrimBlanks(text.substr(0, hash));
      if (before.empty() || before.back() != '=') {
        text.erase(hash);
      }
    }
    if (!TrimBlanks(text).empty()) {
      // The text goes out untrimmed, and number counts skipped lines too.
      line(number, text);
    }
  }
  return true;
}

}  // namespace vek
