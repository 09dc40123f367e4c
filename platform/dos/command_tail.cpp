/*
 * Cuts a command tail into words by the C runtime's quote and backslash rules, and joins words
 * with a blank before each. Joining adds no quotes of its own.
 */
#include "platform/dos/command_tail.h"

namespace pc::dos {

std::vector<std::string> SplitCommandTail(std::string_view tail) {
  std::vector<std::string> words;
  size_t i = 0;
  const size_t n = tail.size();
  for (;;) {
    while (i < n && (tail[i] == ' ' || tail[i] == '\t')) ++i;
    if (i >= n) break;
    std::string word;
    bool quoted = false;
    while (i < n && (quoted || (tail[i] != ' ' && tail[i] != '\t'))) {
      if (tail[i] == '\\') {
        size_t slashes = 0;
        while (i < n && tail[i] == '\\') {
          ++slashes;
          ++i;
        }
        if (i < n && tail[i] == '"') {
          word.append(slashes / 2, '\\');
          // Three backslashes and a quote give one backslash and a literal quote. After two, the
          // quote stays unread and the next pass toggles quoted.
          if (slashes % 2 == 1) {
            word += '"';
            ++i;
          }
          continue;  // an even count leaves the quote to group
        }
        word.append(slashes, '\\');
        continue;
      }
      if (tail[i] == '"') {
        quoted = !quoted;
        ++i;
        continue;
      }
      word += tail[i++];
    }
    // An empty pair of quotes still makes a word, an empty one.
    words.push_back(std::move(word));
  }
  return words;
}

std::string JoinCommandTail(const std::vector<std::string>& words) {
  std::string tail;
  for (const std::string& w : words) {
    tail += ' ';
    tail += w;
  }
  return tail;
}

}  // namespace pc::dos
