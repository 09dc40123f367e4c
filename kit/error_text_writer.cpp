/*
 * Turns a map of error texts into fixed-size records, and a parsed catalogue into such a map.
 * ErrorTextsOf rejects duplicates and texts of several lines, and WriteErrorTextFile checks range,
 * width and characters before it lays out a byte. Both return an empty result with error set on
 * failure.
 */
#include "kit/error_text_writer.h"

#include <cstdio>

namespace kit {

namespace {

// 5 bytes of number, 70 of text, then CR LF.
constexpr std::size_t kRecordSize = 77;
constexpr std::size_t kNumberWidth = 5;

}  // namespace

std::vector<std::uint8_t> WriteErrorTextFile(const std::map<int, std::string>& texts, std::string& error) {
  // An empty map returns no bytes and leaves error unset, so the caller has to supply a reason.
  if (texts.empty()) return {};
  for (const auto& [number, text] : texts) {
    if (number < 0 || number > kHighestErrorNumber) {
      error = "error number " + std::to_string(number) + " is outside 0-999";
      return {};
    }
    if (text.size() > kErrorTextWidth) {
      error = "the text of " + std::to_string(number) + " is longer than 70 characters";
      return {};
    }
    // Read as unsigned so that bytes from 128 up pass instead of comparing as negative.
    for (unsigned char c : text) {
      if (c < 32) {
        error = "the text of " + std::to_string(number) + " holds a control character";
        return {};
      }
    }
  }
  const int highest = texts.rbegin()->first;
  std::vector<std::uint8_t> file;
  file.reserve(static_cast<std::size_t>(highest + 1) * kRecordSize);
  for (int n = 0; n <= highest; ++n) {
    // Number 7 is written as "2007 ": 999 at most keeps this to four digits and one blank.
    std::string record = std::to_string(2000 + n);
    record.resize(kNumberWidth, ' ');
    auto found = texts.find(n);
    if (found != texts.end()) record += found->second;
    record.resize(kNumberWidth + kErrorTextWidth, ' ');
    record += "\r\n";
    file.insert(file.end(), record.begin(), record.end());
  }
  return file;
}

std::map<int, std::string> ErrorTextsOf(const Catalogue& catalogue, std::string& error) {
  std::map<int, std::string> texts;
  for (const CatalogueMessage& message : catalogue.messages) {
    if (message.lines.size() != 1) {
      error = "the text of " + std::to_string(message.number) + " must be one line";
      return {};
    }
    if (!texts.emplace(message.number, message.lines[0]).second) {
      error = "error number " + std::to_string(message.number) + " is given twice";
      return {};
    }
  }
  return texts;
}

}  // namespace kit
