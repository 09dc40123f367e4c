// The message catalogue source: one message a line, its number and its text in double quotes.
// In the text, \n separates stored lines, \" stands for a quote and \\ for a backslash; any other
// backslash stands for itself. Blank lines and lines starting with '#' are comments.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct CatalogueMessage {
  int number = 0;
  std::vector<std::string> lines;
};

struct Catalogue {
  std::vector<CatalogueMessage> messages;  // in the order of the source
  std::string error;                       // empty when the source was read whole
};

Catalogue ParseCatalogue(std::string_view source);

// The lines of a quoted text, escapes resolved.
std::vector<std::string> UnescapeMessage(std::string_view text);

// The messages 0 .. highest in number order; empty (with error set) when a number is missing or
// given twice.
std::optional<std::vector<std::vector<std::string>>> NumberedMessages(const Catalogue& catalogue,
                                                                     std::string& error);

}  // namespace kit
