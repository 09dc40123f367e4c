// The member copy on its own: what it hands the target's writes.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "meridune/library/library_format.h"
#include "meridune/library/library_state.h"
#include "meridune/library/member_copy.h"
#include "meridune/library/member_entries.h"
#include "meridune/library/volumes.h"
#include "tests/library/library_fixture.h"

namespace meridune::test {
namespace {

using namespace meridune::pvl;

// A packed member's output goes out in whole blocks of the copy's size, only its end in a shorter
// one, however the decoder's steps fall: the host then writes whole pieces at aligned offsets.
// (The target here is CON, whose output the test sees write by write.)
TEST_F(LibraryTest, PackedOutputGoesOutInWholeBlocks) {
  const struct {
    const char* name;
    std::uint8_t method;
    MemberMethod copyMethod;
  } cases[] = {{"method 11", Method11, MemberMethod::kMethod11}, {"method 10", Method10, MemberMethod::kMethod10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string data = Noise(70000, c.method);
    kit::LibrarySpec spec;
    spec.libraryName = "Blocks";
    spec.members = {Member("NOISE.BIN", data)};
    spec.members[0].method = c.method;
    ResetLibrary();
    WriteLibrary(spec, "LIB.PVL");
    LibraryState.LibraryFilePath = "C:\\LIB.PVL";
    OpenLibrary();
    ASSERT_GT(GetMemberLong(0, FieldStoredSize), 2 * CopyBlockSize);  // input blocks cut the steps
    ASSERT_TRUE(SwitchToVolume(GetMemberByte(0, FieldStartVolume)));
    ASSERT_TRUE(SeekFileTo(LibraryState.LibraryHandle, GetMemberLong(0, FieldOffset)));
    pc::dos::Handle con = 0;
    ASSERT_EQ(pc::dos::OpenFile("CON", pc::dos::kOpenWrite, con), 0);
    std::vector<std::size_t> writes;
    std::string written;
    pc::dos::SetConsoleSink([&](std::string_view bytes) {
      writes.push_back(bytes.size());
      written += bytes;
    });
    AllocateCopyBuffers();
    EXPECT_EQ(CopyMember(con, GetMemberLong(0, FieldStoredSize), c.copyMethod, INT32_MAX, 'C'), 0);
    FreeCopyBuffers();
    pc::dos::SetConsoleSink({});
    pc::dos::CloseFile(con);
    pc::dos::CloseFile(LibraryState.LibraryHandle);
    LibraryState.LibraryHandle = 0;
    EXPECT_TRUE(written == data);
    ASSERT_FALSE(writes.empty());
    writes.pop_back();  // the end
    EXPECT_EQ(writes, std::vector<std::size_t>(data.size() / CopyBlockSize, CopyBlockSize));
  }
}

}  // namespace
}  // namespace meridune::test
