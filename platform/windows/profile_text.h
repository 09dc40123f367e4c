// Editing one setting in the text of a settings file ("[section]" lines and "key=value" lines),
// the way WritePrivateProfileString changes a file: only the line of that key changes or is added;
// every other byte stays as it was.
#pragma once
#include <string>
#include <string_view>

namespace pc::windows {

// Sets key=value in the section, both matched without regard to case and with surrounding blanks
// trimmed. An existing key (the first, when it appears twice) keeps its spelling and gets the new
// value; a missing key goes after the last non-blank line of the section; a missing section goes at
// the end. New and changed lines end in CR LF. Leading blanks of the value are dropped. A key
// that already holds the value leaves the text as it is; any other edit drops a Ctrl-Z that ends
// it. Returns false, leaving the text alone, when a name is empty or any text holds CR or LF.
// A section or key name as SetProfileString matches it: without the blanks around it.
std::string_view TrimProfileName(std::string_view name);

bool SetProfileString(std::string& text, std::string_view section, std::string_view key,
                      std::string_view value);

}  // namespace pc::windows
