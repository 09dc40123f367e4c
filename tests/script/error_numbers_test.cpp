// The one header of script-error numbers against data/listerrs.txt: every number it names has a
// text there, and no number has two names.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

std::map<int, std::string> Read(const std::string& path, const std::regex& line, int numberGroup, int nameGroup) {
  std::ifstream in(std::string(BRIM_SOURCE_DIR) + "/" + path);
  // EXPECT is used because googletest's ASSERT macros cannot stand in a function that returns a
  // value; an unreadable file then gives an empty map.
  EXPECT_TRUE(in) << path;
  std::map<int, std::string> found;
  std::string text;
  std::smatch match;
  while (std::getline(in, text)) {
    // Lines that do not fit the pattern are passed over without a failure.
    if (!std::regex_search(text, match, line)) continue;
    const int number = std::stoi(match[numberGroup]);
    EXPECT_FALSE(found.contains(number)) << path << ": " << number << " twice";
    found[number] = match[nameGroup];
  }
  return found;
}

TEST(ErrorNumbers, EveryNamedNumberHasItsTextAndOneName) {
  const auto names = Read("meridune/script/script_error_numbers.h",
                          std::regex(R"(^inline constexpr int (\w+) = (\d+);)"), 2, 1);
  // The groups are swapped: here the number comes first, while in the header the name does.
  const auto texts = Read("data/listerrs.txt", std::regex(R"(^(\d+) \"(.*)\")"), 1, 2);
  // An empty map would let the loop below pass without checking a single number.
  ASSERT_FALSE(names.empty());
  for (const auto& [number, name] : names)
    EXPECT_TRUE(texts.contains(number)) << name << " = " << number << " has no text in data/listerrs.txt";
}

}  // namespace
