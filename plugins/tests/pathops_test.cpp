#include "pathops.h"

#include <unistd.h>

#include "native_support.h"
#include "pathops_cases.h"

namespace {

TEST(Pathops, TableNamesEveryOperationInOrder) {
  Checks checks;
  CheckFunctionTable(InquireFunction,
                     {"RemoveFile", "RenameFile", "MoveFile", "CopyFile", "MakeDir", "RemoveDir"}, checks);
  ExpectAllPassed(checks);

  // Each entry calls the operation that is also exported under its own name.
  const PluginOperation exported[] = {fRemoveFile, fRenameFile, fMoveFile, fCopyFile, fMakeDir, fRemoveDir};
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(InquireFunction()[i].function, exported[i]) << InquireFunction()[i].name;
  }
}

TEST(Pathops, OperationsOnFilesAndFolders) {
  ScratchFolder root;
  ASSERT_FALSE(root.path().empty());
  Checks checks;
  RunPathopsCases(InquireFunction(), root.path(), checks);
  ExpectAllPassed(checks);
}

// A hard link is the same file under another name: copying one onto the
// other would empty both.
TEST(Pathops, CopyOntoAHardLinkOfItselfIsRefused) {
  ScratchFolder root;
  std::string a = root.path() + "/a", b = root.path() + "/b";
  FILE *file = fopen(a.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  fputs("keep", file);
  fclose(file);
  ASSERT_EQ(link(a.c_str(), b.c_str()), 0);

  char *args[2] = {a.data(), b.data()};
  EXPECT_EQ(fCopyFile(args), -1);
  EXPECT_EQ(fMoveFile(args), -1);
  EXPECT_EQ(std::filesystem::file_size(a), 4u);
  EXPECT_TRUE(std::filesystem::exists(b));
}

}  // namespace
