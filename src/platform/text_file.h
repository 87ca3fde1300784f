// Reading the desktop's small text files (keys, display): lines of
// "name = value", "#" comments, blank lines.
#pragma once

#include <functional>
#include <string>

namespace vek {

// s without blanks (spaces, tabs, carriage returns) at either end.
std::string TrimBlanks(const std::string& s);

// A whole number 0..limit-1 written with digits only; -1 for anything else.
int ParseIndex(const std::string& text, int limit);

// Calls line(number, text) for every line of the file that holds more than
// blanks once its comment is cut off; "#" starts a comment except right
// after "=", where it is a value (a key's name). false when the file cannot
// be read.
bool ForEachLine(const char* path, const std::function<void(int, const std::string&)>& line);

}  // namespace vek
