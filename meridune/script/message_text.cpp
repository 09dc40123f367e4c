#include "meridune/script/message_text.h"

#include <algorithm>
#include <array>
#include <vector>

#include "meridune/script/language_module.h"

namespace meridune {

namespace {

// Until the language module is loaded by the engine, the few messages used here come from this
// table of the shipped English texts.
std::string_view BuiltInText(int n) {
  switch (n) {
    case 2: return "Y";
    case 4: return "N";
    case 41: return "Please close drive %1's door or check the disk.";
    case 44: return ".c Please confirm that you wish to quit installing.";
    case 56: return "Is drive %1 a removeable disk type with a door handle?";
    case 58: return "One moment, please...";
    case 125: return ".c Press a key to continue.";
    case 126: return ".c Press \"Y\" for Yes or \"N\" for No";
    case 129: return "On script line %1 we had a problem:";
    case 152: return "Unable to set up window.";
    case 198: return ".c Press \"Y\" for Yes, \"N\" for No or %1 to quit.";
    case 206: return ".cTo quit trying, press <Esc>.";
    case 210: return "Error Code %1";
    case 213: return "Error Code %1 on line %2";
    default: return "Unrecognized error";
  }
}

}  // namespace

std::string MessageText(int n, std::initializer_list<std::string_view> args) {
  // Placeholders without an argument become empty here, so the error reporter that uses these
  // texts can never raise an error of its own.
  if (LanguageModule.ModuleLoaded) {
    std::array<std::string_view, 9> padded{};
    std::copy_n(args.begin(), std::min(args.size(), padded.size()), padded.begin());
    return FetchMessage(n, padded);
  }
  std::vector<std::string_view> arguments(args);
  std::string_view text = BuiltInText(n);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      std::size_t k = static_cast<std::size_t>(text[i + 1] - '1');
      if (k < arguments.size()) out += arguments[k];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::vector<std::string> MessageTextLines(int n, std::initializer_list<std::string_view> args) {
  if (LanguageModule.ModuleLoaded) {
    std::array<std::string_view, 9> padded{};
    std::copy_n(args.begin(), std::min(args.size(), padded.size()), padded.begin());
    return FetchMessageLines(n, padded);
  }
  std::vector<std::string> lines;
  std::string text = MessageText(n, args);
  std::size_t start = 0;
  for (std::size_t cut; (cut = text.find('\n', start)) != std::string::npos; start = cut + 1)
    lines.push_back(text.substr(start, cut - start));
  lines.push_back(text.substr(start));
  return lines;
}

}  // namespace meridune
