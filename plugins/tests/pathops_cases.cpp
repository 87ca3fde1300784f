/*
 * Runs a table of file operation cases and compares the disk with what each case expects. A case
 * lists the nodes to create, one operation with its arguments, the expected result and the nodes
 * to find afterwards. The runner gives each case a numbered folder of its own, finds the operation
 * by name in the plug-in's table, calls it, and reads the expected paths back as the same Node
 * type. Outcomes go to the shared Checks list, and a case that cannot be set up is recorded and
 * skipped.
 */
#include "pathops_cases.h"

#include <stdio.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <direct.h>
#endif

namespace {

enum Kind { FILE_NODE, DIR_NODE, ABSENT };

// A path inside the case's folder and what is (or must be) there.
struct Node {
  // Relative to the case's folder in the table, but the full path in what Look returns, which is
  // why the comparison leaves it out.
  std::string path;
  Kind kind;
  // Empty for folders and absent paths, so comparing kind and content is enough for all three
  // kinds.
  std::string content;
};

Node File(const std::string &path, const std::string &content) { return {path, FILE_NODE, content}; }
Node Dir(const std::string &path) { return {path, DIR_NODE, ""}; }
Node Absent(const std::string &path) { return {path, ABSENT, ""}; }

// Every byte value, repeated: shows lost, shifted or zero-padded chunks.
std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; i++) {
    // Since 7 is odd, each block of 256 bytes holds every value once. The second term shifts each
    // block against the one before: byte 0 is 0, byte 255 is 249 (1785 modulo 256), and byte 256
    // is 1 rather than 0. Without it all blocks would be equal and a swapped or repeated one would
    // go unnoticed.
    bytes[i] = (char)(i * 7 + i / 256);
  }
  return bytes;
}

struct PathCase {
  const char *title;
  // Created in this order, so a folder has to come before the files in it.
  std::vector<Node> before;
  const char *operation;
  const char *arg0;
  const char *arg1;  // NULL for the one-argument operations
  int result;
  // Only the paths listed here are looked at; anything else the operation leaves behind goes
  // unnoticed.
  std::vector<Node> after;
};

// The rows fix the contract of the operations. RenameFile refuses an existing target, while
// CopyFile and MoveFile replace it. MakeDir and RemoveDir are expected to return 0 even when they
// change nothing, so for them the nodes afterwards carry the real check. A row's position decides
// its folder number.
const std::vector<PathCase> &Cases() {
  static const std::vector<PathCase> cases = {
      {"remove a file", {File("a", "x")}, "RemoveFile", "a", NULL, 0, {Absent("a")}},
      {"remove a missing file", {}, "RemoveFile", "a", NULL, -1, {Absent("a")}},
      {"remove a folder as a file", {Dir("d")}, "RemoveFile", "d", NULL, -1, {Dir("d")}},

      {"rename a file", {File("a", "abc")}, "RenameFile", "a", "b", 0, {Absent("a"), File("b", "abc")}},
      {"rename a folder with its files", {Dir("d"), File("d/f", "1")}, "RenameFile", "d", "e", 0,
       {Absent("d"), File("e/f", "1")}},
      {"rename onto an existing file", {File("a", "1"), File("b", "2")}, "RenameFile", "a", "b", -1,
       {File("a", "1"), File("b", "2")}},
      {"rename a missing file", {}, "RenameFile", "a", "b", -1, {Absent("b")}},

      {"copy onto an existing file", {File("a", "new"), File("b", "old and longer")}, "CopyFile", "a", "b",
       0, {File("a", "new"), File("b", "new")}},
      {"copy a missing source", {}, "CopyFile", "a", "b", -1, {Absent("b")}},
      {"copy an empty file", {File("a", "")}, "CopyFile", "a", "b", 0, {File("a", ""), File("b", "")}},
      {"copy one whole chunk", {File("a", Pattern(256))}, "CopyFile", "a", "b", 0, {File("b", Pattern(256))}},
      {"copy a chunk and a byte", {File("a", Pattern(257))}, "CopyFile", "a", "b", 0,
       {File("b", Pattern(257))}},
      {"copy several chunks", {File("a", Pattern(5000))}, "CopyFile", "a", "b", 0,
       {File("a", Pattern(5000)), File("b", Pattern(5000))}},
      {"copy into a missing folder", {File("a", "1")}, "CopyFile", "a", "no/b", -1,
       {File("a", "1"), Absent("no")}},
      {"copy a folder", {Dir("d")}, "CopyFile", "d", "b", -1, {Dir("d"), Absent("b")}},
      {"copy onto itself", {File("a", "keep")}, "CopyFile", "a", "a", -1, {File("a", "keep")}},
      {"copy onto itself by another name", {File("a", "keep"), Dir("d")}, "CopyFile", "a", "d/../a", -1,
       {File("a", "keep")}},

      {"move a file", {File("a", Pattern(300))}, "MoveFile", "a", "b", 0,
       {Absent("a"), File("b", Pattern(300))}},
      {"move onto an existing file", {File("a", "1"), File("b", "22")}, "MoveFile", "a", "b", 0,
       {Absent("a"), File("b", "1")}},
      {"move a missing source", {}, "MoveFile", "a", "b", -1, {Absent("b")}},
      {"move into a missing folder", {File("a", "1")}, "MoveFile", "a", "no/b", -1,
       {File("a", "1"), Absent("no")}},
      {"move onto itself", {File("a", "keep")}, "MoveFile", "a", "a", -1, {File("a", "keep")}},

      {"make a folder", {}, "MakeDir", "d", NULL, 0, {Dir("d")}},
      {"make a folder that exists", {Dir("d"), File("d/f", "1")}, "MakeDir", "d", NULL, 0, {File("d/f", "1")}},
      {"make a folder where a file is", {File("d", "1")}, "MakeDir", "d", NULL, 0, {File("d", "1")}},
      {"make a folder in a missing folder", {}, "MakeDir", "no/d", NULL, 0, {Absent("no")}},

      {"remove an empty folder", {Dir("d")}, "RemoveDir", "d", NULL, 0, {Absent("d")}},
      {"remove a folder that is not empty", {Dir("d"), File("d/f", "1")}, "RemoveDir", "d", NULL, 0,
       {File("d/f", "1")}},
      {"remove a missing folder", {}, "RemoveDir", "d", NULL, 0, {Absent("d")}},
      {"remove a file as a folder", {File("d", "1")}, "RemoveDir", "d", NULL, 0, {File("d", "1")}},
  };
  return cases;
}

// False when the folder exists already, so a second run under the same root fails at set up
// instead of testing leftovers.
bool MakeFolder(const std::string &path) {
#ifdef _WIN32
  return _mkdir(path.c_str()) == 0;
#else
  return mkdir(path.c_str(), 0777) == 0;
#endif
}

bool WriteWhole(const std::string &path, const std::string &content) {
  // Binary mode keeps Windows from turning newline bytes into two, which would change the sizes of
  // the patterns.
  FILE *file = fopen(path.c_str(), "wb");
  if (file == NULL) {
    return false;
  }
  bool ok = fwrite(content.data(), 1, content.size(), file) == content.size();
  // fclose stands first so that the file is closed even after a short write. Buffered data may
  // reach the disk only now, so its result counts too.
  return fclose(file) == 0 && ok;
}

// What is at path now, in the same terms as the cases.
Node Look(const std::string &path) {
  struct stat st;
  // Any failure of stat counts as absent, not just a missing path.
  if (stat(path.c_str(), &st) != 0) {
    return Absent(path);
  }
  if (S_ISDIR(st.st_mode)) {
    return Dir(path);
  }
  std::string content;
  FILE *file = fopen(path.c_str(), "rb");
  if (file != NULL) {
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
      // Appends only the bytes actually read, so the last, shorter block brings no stale bytes
      // along.
      content.append(buffer, got);
    }
    fclose(file);
  }
  return File(path, content);
}

std::string Describe(const Node &node) {
  if (node.kind == ABSENT) {
    return "absent";
  }
  if (node.kind == DIR_NODE) {
    return "a folder";
  }
  // Gives the length instead of the content, which may be thousands of binary bytes.
  return "a file of " + std::to_string(node.content.size()) + " bytes";
}

}  // namespace

void RunPathopsCases(const PluginFunction *table, const std::string &root, Checks &checks) {
  int number = 0;
  for (const PathCase &c : Cases()) {
    // The first case gets root/case1/. The closing slash lets the paths of the case be appended
    // directly.
    std::string folder = root + "/case" + std::to_string(++number) + "/";
    std::string title = c.title;
    bool ready = MakeFolder(folder);
    for (const Node &node : c.before) {
      // After the first failure ready stays false and the remaining nodes are not created.
      ready = ready && (node.kind == DIR_NODE ? MakeFolder(folder + node.path)
                                              : WriteWhole(folder + node.path, node.content));
    }
    PluginOperation operation = FindOperation(table, c.operation);
    checks.Expect(ready && operation != NULL, title + ": set up");
    if (!ready || operation == NULL) {
      continue;
    }
    std::string arg0 = folder + c.arg0;
    std::string arg1 = c.arg1 ? folder + c.arg1 : std::string();
    // The operations take writable char pointers, so they get NUL-terminated copies, while arg0
    // and arg1 keep the originals for the comparison after the call.
    std::vector<char> text0(arg0.begin(), arg0.end()), text1(arg1.begin(), arg1.end());
    text0.push_back(0);
    text1.push_back(0);
    char *args[2] = {text0.data(), c.arg1 ? text1.data() : NULL};

    int result = operation(args);

    checks.Expect(result == c.result, title + ": result " + std::to_string(result));
    // Compares the pointers as well as the text, so an operation that redirects an entry of args
    // is caught like one that edits the string.
    checks.Expect(args[0] == text0.data() && arg0 == text0.data() &&
                      (c.arg1 == NULL || (args[1] == text1.data() && arg1 == text1.data())),
                  title + ": the arguments are left as they were");
    for (const Node &want : c.after) {
      Node got = Look(folder + want.path);
      bool same = got.kind == want.kind && got.content == want.content;
      checks.Expect(same, title + ": " + want.path + " is " + Describe(got) + ", not " + Describe(want));
    }
  }
}
