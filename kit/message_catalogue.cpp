/*
 * Parses numbered, quoted texts and can arrange them as a list indexed by number. ParseCatalogue
 * keeps source order and allows gaps and duplicates; NumberedMessages rejects both. Parsing stops
 * at the first bad line, so callers check the error field before using the messages.
 */
#include "kit/message_catalogue.h"

#include <charconv>

namespace kit {

// Scans left to right and consumes escapes in pairs, so an escaped backslash followed by n stays
// on one line. Other backslashes are kept as they are. The result has at least one line, even for
// an empty text.
std::vector<std::string> UnescapeMessage(std::string_view text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '\\' && next == 'n') {
      lines.emplace_back();
      ++i;
    } else if (c == '\\' && (next == '"' || next == '\\')) {
      lines.back() += next;
      ++i;
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

Catalogue ParseCatalogue(std::string_view source) {
  Catalogue catalogue;
  int lineNumber = 0;
  while (!source.empty()) {
    const size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    CatalogueMessage message;
    const auto [rest, status] = std::from_chars(line.data(), line.data() + line.size(), message.number);
    const size_t open = static_cast<size_t>(rest - line.data());
    // The minimum length makes the opening and closing quotes two different characters: 5 ""
    // passes, while 5 " does not.
    if (status != std::errc{} || message.number < 0 || line.size() < open + 3 || line[open] != ' ' ||
        line[open + 1] != '"' || line.back() != '"') {
      catalogue.error = "line " + std::to_string(lineNumber) + ": expected: NUMBER \"TEXT\"";
      return catalogue;
    }
    // For 12 "Hi" the number ends at 2 and the line has 7 characters, so 2 are taken from position
    // 4.
    message.lines = UnescapeMessage(line.substr(open + 2, line.size() - open - 3));
    catalogue.messages.push_back(std::move(message));
  }
  return catalogue;
}

std::optional<std::vector<std::vector<std::string>>> NumberedMessages(const Catalogue& catalogue,
                                                                     std::string& error) {
  std::vector<std::vector<std::string>> messages;
  std::vector<bool> given;
  for (const CatalogueMessage& message : catalogue.messages) {
    const size_t n = static_cast<size_t>(message.number);
    if (n >= messages.size()) {
      messages.resize(n + 1);
      given.resize(n + 1);
    }
    // Tracked apart from the texts, so that a message with an empty text still counts as given.
    if (given[n]) {
      error = "message " + std::to_string(n) + " is given twice";
      return std::nullopt;
    }
    given[n] = true;
    messages[n] = message.lines;
  }
  for (size_t n = 0; n < given.size(); ++n) {
    if (!given[n]) {
      error = "message " + std::to_string(n) + " is missing";
      return std::nullopt;
    }
  }
  return messages;
}

}  // namespace kit
