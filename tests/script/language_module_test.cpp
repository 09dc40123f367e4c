/*
 * Loads language modules from memory and checks which ones are accepted, which error code each
 * kind of damage gives and what is kept of a good module. LoadFromMemory returns 0 or the error
 * code and leaves its result in the global meridune::LanguageModule, which outlives a single test.
 * Apart from the shipped file, the modules are made by MakeModule from the English messages, then
 * damaged while they are built or patched afterwards.
 */
#include <gtest/gtest.h>

#include "meridune/common/byte_order.h"
#include "meridune/script/language_module_format.h"
#include "tests/support/module_fixture.h"

namespace {

using namespace language_test;

TEST(LanguageModule, ShippedModuleLoads) {
  const Bytes module = ReadHostFile(BRIM_BIN_DIR "/ENGLISH.LRM");
  ASSERT_GT(module.size(), meridune::lrm::kHeaderSize);
  // An index entry takes 4 bytes, so 888 bytes are the 222 messages expected below.
  EXPECT_EQ(meridune::ReadU16(module, meridune::lrm::kIndexSizeAt), 888);
  ASSERT_EQ(LoadFromMemory(module), 0);
  EXPECT_EQ(meridune::LanguageModule.MessageCount, 222);
  EXPECT_EQ(meridune::LanguageModule.YesKey, 'Y');
  EXPECT_EQ(meridune::LanguageModule.NoKey, 'N');
  EXPECT_TRUE(meridune::LanguageModule.ModuleLoaded);
  EXPECT_EQ(std::string(module.begin() + 7, module.begin() + 14), "English");
}

// Damage -> the module error that the loader ends the program with.
TEST(LanguageModule, RefusesDamagedModules) {
  const std::vector<Lines>& english = English();
  // Overwrites one field of a good module, 32 bits if wide and 16 otherwise. The CRC covers only
  // the unpacked text, so changing a size does not make it wrong.
  auto patched = [&](size_t at, uint32_t value, bool wide) {
    Bytes module = MakeModule(english);
    if (wide) {
      meridune::PutU32(module, at, value);
    } else {
      meridune::PutU16(module, at, static_cast<uint16_t>(value));
    }
    return module;
  };
  auto damaged = [&](auto set) {
    kit::ModuleDamage damage;
    set(damage);
    return MakeModule(english, damage);
  };
  const uint32_t packedSize = meridune::ReadU32(MakeModule(english), meridune::lrm::kPackedSizeAt);
  Bytes cutHeader = MakeModule(english);
  // The 60 bytes still hold the tag, so this gives 2233 and not the 2231 of a file without one.
  cutHeader.resize(60);
  // Message 7 starts past the end of the text; message 8 claims more lines than the text holds.
  Bytes farOffset = MakeModule(english);
  // An entry holds the text offset and, two bytes on, the line count: message 7 starts 28 bytes
  // into the index, and the count of message 8 stands at 34.
  meridune::PutU16(farOffset, meridune::lrm::kHeaderSize + 7 * 4, 0xFFF0);
  Bytes manyLines = MakeModule(english);
  meridune::PutU16(manyLines, meridune::lrm::kHeaderSize + 8 * 4 + 2, 5000);
  // Message 2 empty: no yes key.
  std::vector<Lines> noYes = english;
  noYes[2] = {""};

  struct Case {
    const char* name;
    Bytes module;
    int code;
  };
  // The sizes of 65516 are one above the limit: 65515 and the 20 spare bytes make 65535, the most
  // a 16-bit count can hold.
  const std::vector<Case> cases = {
      {"tag [lrm]", damaged([](kit::ModuleDamage& d) { d.badTag = true; }), 2231},
      {"three bytes", Bytes{5, '[', 'L'}, 2231},
      {"empty file", Bytes{}, 2231},
      {"index cut short", damaged([](kit::ModuleDamage& d) { d.shortIndex = true; }), 2232},
      {"packed byte flipped", damaged([](kit::ModuleDamage& d) { d.flippedByte = true; }), 2233},
      {"no end symbol", damaged([](kit::ModuleDamage& d) { d.noEndSymbol = true; }), 2233},
      {"wrong CRC", damaged([](kit::ModuleDamage& d) { d.wrongCrc = true; }), 2233},
      {"more than TextSize + 20 bytes", damaged([](kit::ModuleDamage& d) { d.overLongOutput = true; }), 2233},
      {"header cut short", cutHeader, 2233},
      {"TextSize 65516", patched(meridune::lrm::kTextSizeAt, 65516, true), 2233},
      {"PackedSize 65516", patched(meridune::lrm::kPackedSizeAt, 65516, true), 2233},
      {"IndexSize 65516", patched(meridune::lrm::kIndexSizeAt, 65516, false), 2233},
      {"packed text cut short", patched(meridune::lrm::kPackedSizeAt, packedSize / 2, true), 2233},
      {"TextOffset past the text", farOffset, 2233},
      {"LineCount past the text", manyLines, 2233},
      {"empty yes key", MakeModule(noYes), 2233},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that ModuleLoaded cannot still be true from a module loaded
    // earlier.
    meridune::LanguageModule = {};
    EXPECT_EQ(LoadFromMemory(c.module), c.code) << c.name;
    EXPECT_FALSE(meridune::LanguageModule.ModuleLoaded) << c.name;
  }
}

TEST(LanguageModule, ErrorLineAndExitCode) {
  for (int code : {2231, 2232, 2233}) {
    // A new capture for each code, so the text compared holds one error line only.
    ConsoleCapture console;
    EXPECT_EQ(ExitCodeOf([&] { meridune::LanguageModuleError(code); }), 255);
    EXPECT_EQ(console.text(), "\nError Code " + std::to_string(code) + "\n");
  }
}

// Message 2 gives the yes key and message 4 the no key. Only the first character counts: "nein"
// becomes 'N'.
TEST(LanguageModule, KeysAreUpperCased) {
  std::vector<Lines> messages = English();
  messages[2] = {"j"};
  messages[4] = {"nein"};
  ASSERT_EQ(LoadFromMemory(MakeModule(messages)), 0);
  EXPECT_EQ(meridune::LanguageModule.YesKey, 'J');
  EXPECT_EQ(meridune::LanguageModule.NoKey, 'N');
}

// The extension is added unless the name already ends in ".lrm" in any case, and the name itself
// stays as written. Another extension is kept, so "DE.LR" becomes "DE.LR.LRM", and "LRM" without a
// dot counts as a plain name.
TEST(LanguageModule, SpeakFileNames) {
  EXPECT_EQ(meridune::SpeakFileName("FRENCH"), "FRENCH.LRM");
  EXPECT_EQ(meridune::SpeakFileName("french.lrm"), "french.lrm");
  EXPECT_EQ(meridune::SpeakFileName("C:\\LANG\\DE.LrM"), "C:\\LANG\\DE.LrM");
  EXPECT_EQ(meridune::SpeakFileName("DE.LR"), "DE.LR.LRM");
  EXPECT_EQ(meridune::SpeakFileName("LRM"), "LRM.LRM");
}

}  // namespace
