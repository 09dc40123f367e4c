// The kit's writer of listerrs.idx and the file the build ships, read back the way the engine
// reads its records.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "kit/error_text_writer.h"
#include "kit/message_catalogue.h"
#include "meridune/script/script_errors.h"

namespace {

// Binary mode keeps the CR LF of each record, so offsets stay multiples of 77. A file that cannot
// be opened gives an empty string, which the size check on the shipped file then catches.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(ErrorTextFile, RecordsOf77BytesUpToTheHighestNumber) {
  std::string error;
  std::vector<std::uint8_t> file = kit::WriteErrorTextFile({{0, "zero"}, {2, std::string(70, 't')}}, error);
  ASSERT_EQ(file.size(), 3u * 77) << error;
  const std::string bytes(file.begin(), file.end());
  // A record is the number plus 2000 in four digits, a blank, 70 columns of text and CR LF: 4 + 1
  // + 70 + 2 = 77. Here the text takes 4 of the 70 columns and 66 blanks fill the rest.
  EXPECT_EQ(bytes.substr(0, 77), "2000 zero" + std::string(66, ' ') + "\r\n");
  EXPECT_EQ(bytes.substr(77, 77), "2001 " + std::string(70, ' ') + "\r\n") << "a gap is a blank record";
  EXPECT_EQ(bytes.substr(154, 77), "2002 " + std::string(70, 't') + "\r\n");
}

TEST(ErrorTextFile, RefusesWhatTheEngineCannotShow) {
  struct Case {
    const char* what;
    std::map<int, std::string> texts;
  } cases[] = {
      {"71 characters", {{3, std::string(71, 'x')}}},
      {"number above 999", {{1000, "x"}}},
      {"negative number", {{-1, "x"}}},
      {"a carriage return inside", {{3, "a\rb"}}},
  };
  for (const Case& c : cases) {
    std::string error;
    // A refusal shows in two ways, an empty result and a message in error.
    EXPECT_TRUE(kit::WriteErrorTextFile(c.texts, error).empty()) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  kit::ErrorTextsOf(kit::ParseCatalogue("3 \"a\"\n3 \"b\"\n"), error);
  EXPECT_NE(error, "") << "a number given twice";
  // Cleared so that the next check cannot pass on the message left by the one before.
  error.clear();
  kit::ErrorTextsOf(kit::ParseCatalogue("3 \"a\\nb\"\n"), error);
  EXPECT_NE(error, "") << "two lines";
}

TEST(ErrorTextFile, TheShippedFileHoldsEverySourceText) {
  const std::string shipped = ReadAll(BRIM_BIN_DIR "/LISTERRS.IDX");
  ASSERT_EQ(shipped.size(), 1000u * 77);
  std::string error;
  std::map<int, std::string> texts = kit::ErrorTextsOf(kit::ParseCatalogue(ReadAll(BRIM_SOURCE_DIR "/data/listerrs.txt")), error);
  ASSERT_EQ(error, "");
  // Numbers without a source text are checked too: a gap must read back as an empty string, so the
  // blanks that fill up a record must not count as text.
  for (int n = 0; n <= 999; ++n) {
    const std::string record = shipped.substr(static_cast<std::size_t>(n) * 77, 77);
    ASSERT_EQ(record.substr(75), "\r\n") << n;
    auto found = texts.find(n);
    EXPECT_EQ(meridune::ErrorTextOfRecord(record), found == texts.end() ? "" : found->second) << n;
  }
  // Errors the engine reports today.
  for (int n : {16, 45, 46, 87, 107, 116, 119, 149, 157, 158, 163, 164, 165, 240, 999})
    EXPECT_TRUE(texts.count(n)) << n;
}

}  // namespace
