// Feeds arbitrary statement texts to PositionOf, SubStringOf and the shared option words: each
// must give a bounded result or stop with a script error, never read outside the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "meridune/script/in_text_functions.h"
#include "meridune/script/option_words.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/variables.h"
#include "platform/dos/console.h"
#include "platform/program.h"

namespace {

// Runs one call and swallows the pc::ProgramEnd that a script error raises, so a text refused by
// one function still reaches the next ones.
template <typename Run>
void Guarded(Run run) {
  try {
    run();
  } catch (const pc::ProgramEnd&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace meridune;
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (text.size() > ExpandedTextLimit) text.resize(ExpandedTextLimit);
  pc::dos::SetConsoleSink([](std::string_view) {});
  VariableTables = {};
  ExpansionSwitches = {};
  // The same text is the statement and the value of [V], so an input that contains [V] refers to
  // itself.
  VariableTables.Levels[0].Texts = {{"[V]", text}};
  CenterEnabled = data[0] & 1;
  Guarded([&] { EvaluatePositionOf("PositionOf " + text); });
  Guarded([&] {
    std::string piece;
    EvaluateSubStringOf("SubStringOf " + text, piece);
    if (piece.size() > SubStringLimit) __builtin_trap();
  });
  Guarded([&] {
    int column = 0, row = 0;
    std::string position = "@xy(" + text;
    if (ParseXyPosition(position, column, row) > position.size()) __builtin_trap();
    // The bounds let negative results through: a column of -1 and a row of -1 or -2 pass, as do
    // column 80 and row 25.
    if (column < -1 || column > 80 || row < -2 || row > 25) __builtin_trap();
  });
  // This call stands outside Guarded, so a ProgramEnd from it would leave the entry point
  // uncaught: every text must get a length here.
  if (ColourPhraseLength(text) > text.size()) __builtin_trap();
  Guarded([&] {
    if (ParseNumberWord(text) > 32759) __builtin_trap();
  });
  pc::dos::SetConsoleSink({});
  return 0;
}
