#include "meridune/script/message_text.h"

#include <algorithm>
#include <array>

#include "meridune/script/language_module.h"

namespace meridune {

namespace {

// Placeholders without an argument become empty here, so the error reporter that uses these texts
// can never raise an error of its own.
std::array<std::string_view, 9> Padded(std::initializer_list<std::string_view> args) {
  std::array<std::string_view, 9> padded{};
  std::copy_n(args.begin(), std::min(args.size(), padded.size()), padded.begin());
  return padded;
}

}  // namespace

std::string MessageText(int n, std::initializer_list<std::string_view> args) {
  return FetchMessage(n, Padded(args));
}

std::vector<std::string> MessageTextLines(int n, std::initializer_list<std::string_view> args) {
  return FetchMessageLines(n, Padded(args));
}

}  // namespace meridune
