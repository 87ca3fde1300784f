#include <gtest/gtest.h>

#include "core/config.h"
#include "test_support.h"

namespace vek {
namespace {

TEST(Settings, DefaultsWithoutConfigFile) {
  test::TempDir dir;
  ConfigBlock[500] = 7;
  LoadSettings();
  EXPECT_EQ(ConfigBlock[cfg::masterVolume], 128);
  const int32_t keys[12] = {0, 4, 2, 6, 15, 13, 14, 12, 10, 11, 8, 9};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(ConfigBlock[i], keys[i]) << "key word " << i;
  }
  EXPECT_EQ(ConfigBlock[cfg::resumeStage], -1);
  EXPECT_EQ(ConfigBlock[cfg::highestStage], 50);
  EXPECT_EQ(ConfigBlock[200], 0);
  EXPECT_EQ(ConfigBlock[201], 1105959);
  EXPECT_EQ(ConfigBlock[300], 1105959);
  EXPECT_EQ(ConfigBlock[301], 99);
  EXPECT_EQ(ConfigBlock[400], 99);
  EXPECT_EQ(ConfigBlock[500], 0);
}

}  // namespace
}  // namespace vek
