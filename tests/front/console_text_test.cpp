// What console output becomes on its way to the user's terminal: text, never a control sequence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/front/console_text.h"

namespace {

TEST(ConsoleText, TextPassesAndControlBytesDoNot) {
  struct Case {
    std::vector<std::string> writes;  // one Feed each: sequences may be split
    std::string shows;
  } cases[] = {
      {{"Hello, PC\r\n"}, "Hello, PC\r\n"},
      {{"a\tb\bc"}, "a\tb\bc"},
      {{"\xC9\xCD\xBB \xB0\xDB \x82t\xE9"}, "╔═╗ ░█ étΘ"},
      {{"\x1B[9;9H", "probe"}, "probe"},            // the engine's ANSI probe
      {{"x\x1B[2J\x1B[1;37;44my"}, "xy"},           // clear screen, colours
      {{"a\x1B", "[", "1", "0;2", "0H", "b"}, "ab"},  // split over writes
      {{"\x1B[6n?"}, "?"},                          // a cursor report request
      {{"\x1B" "c" "d"}, "cd"},                     // ESC without [ : only ESC goes
      {{std::string("\x07\x00z", 3)}, "z"},         // the bell and NUL show nothing
      {{"\x01\x1A\x7F"}, "☺→⌂"},                    // other control bytes: the PC's glyphs
      {{"\x1B[1;2\n"}, "\n"},                       // a broken sequence ends; text goes on
      {{"\x1B[" + std::string(80, '1') + "Z"}, std::string(80 - 64, '1') + "Z"},
  };
  for (const Case& c : cases) {
    pc::front::ConsoleTextFilter filter;
    std::string shown;
    for (const std::string& w : c.writes) shown += filter.Feed(w);
    EXPECT_EQ(shown, c.shows) << c.writes[0];
    EXPECT_EQ(shown.find('\x1B'), std::string::npos);
  }
}

}  // namespace
