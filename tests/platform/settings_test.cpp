/*
 * Overrides one machine setting and clears it again; settings are shared by the whole process,
 * hence the clear at both ends.
 */
#include "platform/machine/settings.h"

#include <gtest/gtest.h>

TEST(MachineSettings, OverrideAndClear) {
  pc::machine::ClearSettings();
  EXPECT_FALSE(pc::machine::Setting("hardware", "cpu"));
  pc::machine::OverrideSetting("hardware", "cpu", "80486");
  EXPECT_EQ(pc::machine::Setting("hardware", "cpu").value_or(""), "80486");
  pc::machine::ClearSettings();
  EXPECT_FALSE(pc::machine::Setting("hardware", "cpu"));
}
