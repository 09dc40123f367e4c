/*
 * Drives the expanded and extended memory calls against a machine described only by settings. Each
 * test overrides what it needs and then calls ResetExpandedMemory, so that the driver starts from
 * those values. From there the calls share one driver state: a handle from an allocation is used
 * for mapping, and its release gives the pages back.
 */
#include "platform/dos/expanded_memory.h"

#include <gtest/gtest.h>

#include "platform/machine/machine.h"
#include "platform/machine/settings.h"

namespace {

class ExpandedMemoryTest : public ::testing::Test {
 protected:
  // Leaves ResetExpandedMemory to the tests, because some of them change further settings first.
  void SetUp() override {
    pc::machine::ResetMachine();
    pc::machine::OverrideSetting("hardware", "ems", "true");
    // Only 10 of the 64 pages are free, so that asking for more than the total and for more than
    // is free can be told apart.
    pc::machine::OverrideSetting("hardware", "ems_pages", "64");
    pc::machine::OverrideSetting("hardware", "ems_free_pages", "10");
  }
  void TearDown() override {
    // The overrides go first, so that the memory state is reset without them.
    pc::machine::ResetMachine();
    pc::dos::ResetExpandedMemory();
  }
};

TEST_F(ExpandedMemoryTest, PagesKeepWhatTheFrameShowed) {
  pc::dos::ResetExpandedMemory();
  ASSERT_TRUE(pc::dos::EmsDriverPresent());
  uint8_t version = 0;
  EXPECT_EQ(pc::dos::EmsGetVersion(version), pc::dos::kEmsOk);
  // The version has one decimal digit in each half byte: 0x40 is 4.0.
  EXPECT_EQ(version, 0x40);
  uint16_t frame = 0, freePages = 0, total = 0, handle = 0;
  EXPECT_EQ(pc::dos::EmsGetPageFrame(frame), pc::dos::kEmsOk);
  EXPECT_EQ(frame, 0xE000);
  ASSERT_EQ(pc::dos::EmsAllocatePages(3, handle), pc::dos::kEmsOk);
  EXPECT_EQ(pc::dos::EmsGetPageCounts(freePages, total), pc::dos::kEmsOk);
  // Three of the ten free pages are taken, while the total does not move.
  EXPECT_EQ(freePages, 7);
  EXPECT_EQ(total, 64);
  for (uint16_t page = 0; page < 3; ++page) {
    // All three logical pages pass through the same place in the frame, each pushing out the one
    // before, and are filled with A0, A1 and A2.
    ASSERT_EQ(pc::dos::EmsMapPage(0, page, handle), pc::dos::kEmsOk);
    auto view = pc::dos::EmsFramePage(0);
    std::fill(view.begin(), view.end(), static_cast<uint8_t>(0xA0 + page));
  }
  for (uint16_t page = 0; page < 3; ++page) {
    // Reading back through another place in the frame shows that the bytes belong to the logical
    // page and not to the place it was mapped at.
    ASSERT_EQ(pc::dos::EmsMapPage(1, page, handle), pc::dos::kEmsOk);
    auto view = pc::dos::EmsFramePage(1);
    EXPECT_EQ(view.front(), 0xA0 + page);
    EXPECT_EQ(view.back(), 0xA0 + page);
  }
  // The handle owns pages 0 to 2 and the frame has places 0 to 3, so each of these two calls goes
  // one past the end.
  EXPECT_EQ(pc::dos::EmsMapPage(0, 3, handle), pc::dos::kEmsLogicalPageOutOfRange);
  EXPECT_EQ(pc::dos::EmsMapPage(4, 0, handle), pc::dos::kEmsPhysicalPageOutOfRange);
  EXPECT_EQ(pc::dos::EmsReleasePages(handle), pc::dos::kEmsOk);
  EXPECT_EQ(pc::dos::EmsReleasePages(handle), pc::dos::kEmsInvalidHandle);
  EXPECT_EQ(pc::dos::EmsOpenHandles(), 0u);
  EXPECT_EQ(pc::dos::EmsGetPageCounts(freePages, total), pc::dos::kEmsOk);
  EXPECT_EQ(freePages, 10);
}

TEST_F(ExpandedMemoryTest, RefusalsAndInjectedFaults) {
  // "map:2" makes the second map call fail, and only that one: the same call succeeds when
  // repeated. "version" without a number already hits the first call.
  pc::machine::OverrideSetting("hardware", "ems_fail", "map:2, version");
  pc::machine::OverrideSetting("hardware", "ems_version", "3.2");
  pc::dos::ResetExpandedMemory();
  uint16_t handle = 0;
  uint8_t version = 0;
  EXPECT_EQ(pc::dos::EmsGetVersion(version), pc::dos::kEmsInternalError);
  EXPECT_EQ(pc::dos::EmsAllocatePages(0, handle), pc::dos::kEmsZeroPages);
  // 65 pages exceed both the total of 64 and the 10 free ones, and the total decides the error. 11
  // exceed only the free ones.
  EXPECT_EQ(pc::dos::EmsAllocatePages(65, handle), pc::dos::kEmsMoreThanTotal);
  EXPECT_EQ(pc::dos::EmsAllocatePages(11, handle), pc::dos::kEmsMoreThanFree);
  ASSERT_EQ(pc::dos::EmsAllocatePages(2, handle), pc::dos::kEmsOk);
  EXPECT_EQ(pc::dos::EmsMapPage(0, 0, handle), pc::dos::kEmsOk);
  EXPECT_EQ(pc::dos::EmsMapPage(0, 1, handle), pc::dos::kEmsInternalError);
  EXPECT_EQ(pc::dos::EmsMapPage(0, 1, handle), pc::dos::kEmsOk);
  EXPECT_EQ(pc::dos::EmsMapPage(0, 0, handle + 1), pc::dos::kEmsInvalidHandle);
}

TEST_F(ExpandedMemoryTest, NoDriverAndXms) {
  pc::machine::OverrideSetting("hardware", "ems", "false");
  pc::machine::OverrideSetting("hardware", "xms", "yes");
  pc::machine::OverrideSetting("hardware", "xms_free_kb", "3072");
  pc::machine::OverrideSetting("hardware", "xms_largest_kb", "2048");
  pc::dos::ResetExpandedMemory();
  uint16_t handle = 0;
  EXPECT_FALSE(pc::dos::EmsDriverPresent());
  // Without a driver even the status call answers with an error, as does an allocation.
  EXPECT_EQ(pc::dos::EmsGetStatus(), pc::dos::kEmsInternalError);
  EXPECT_EQ(pc::dos::EmsAllocatePages(1, handle), pc::dos::kEmsInternalError);
  ASSERT_TRUE(pc::dos::XmsPresent());
  EXPECT_EQ(pc::dos::XmsVersion(), 0x0300);
  uint16_t largest = 0, total = 0;
  pc::dos::XmsQueryFree(largest, total);
  // The largest single block may be smaller than all free memory together, so the two values must
  // not be swapped.
  EXPECT_EQ(largest, 2048);
  EXPECT_EQ(total, 3072);
}

}  // namespace
