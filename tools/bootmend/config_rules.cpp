/*
 * Decides the fate of each CONFIG.SYS line by the key before its first '=': copied, rebuilt or
 * dropped. ConfigFlags carries what was seen from one ConfigLine call to the next, and
 * AddMissingConfigLines uses it after the last line. Rebuilt and added lines are written to the
 * new file before the change list records them.
 */
#include "tools/bootmend/config_rules.h"

#include <string>

#include "tools/bootmend/change_list.h"
#include "tools/bootmend/line_text.h"

namespace bootmend {
namespace {

// The value's leading decimal digits; 0 when there are none. Large numbers saturate.
long LeadingNumber(std::string_view value) {
  long number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') break;
    // Growth stops at six significant digits, so the result is at most 999999 and cannot overflow;
    // "50,8" gives 50.
    if (number < 100000) number = number * 10 + (c - '0');
  }
  return number;
}

void CopyLine(std::string_view textSave, BootWriter& writer) {
  Put(writer, Target::kNewFile, textSave, "bootmend.exe: Error in fputs() of config.sys line",
      kConfigFailure);
}

// "<leading blanks><KEY>=<value>" and a line end, recorded as a change.
void Rebuild(std::string_view textSave, std::string_view text, std::string_view key,
             const std::string& value, BootWriter& writer) {
  // The length difference is the count of leading blanks, so the old indentation is kept: "  files
  // = 30" becomes "  FILES=50".
  std::string line(text.substr(0, text.size() - TrimLeading(text).size()));
  line += key;
  line += "=" + value + "\n";
  Put(writer, Target::kNewFile, line,
      "bootmend.exe: Error in fputs() of " + std::string(key) + "=" + value +
          (key == "FILES" ? " line " : " line"),
      kConfigFailure);
  ChangedLine(writer, textSave, line);
}

void AddLine(const std::string& line, BootWriter& writer) {
  PutOwnLine(writer, line, "bootmend.exe: Error in adding " + line + " to config.sys",
             kConfigFailure);
  AddedLine(writer, line);
}

std::string BuffersLine(const Options& options) {
  return "BUFFERS=" + std::to_string(LeastBuffers(options));
}

}  // namespace

int LeastBuffers(const Options& options) { return options.b486 ? 5 : 40; }

void ConfigLine(const Options& options, ConfigFlags& flags, std::string_view textSave,
                BootWriter& writer) {
  const std::string text = TestText(textSave);
  const size_t equals = text.find('=');
  // Lines without '=', such as blank ones, have no key to test and keep their original case and
  // line end.
  if (equals == std::string::npos) return CopyLine(textSave, writer);
  const std::string_view key = Trim(std::string_view(text).substr(0, equals));
  const std::string_view value = TrimLeading(std::string_view(text).substr(equals + 1));
  const long number = LeadingNumber(value);
  if (key == "FILES") {
    flags.bFiles = true;
    // Larger values are lowered too: FILES=60 also becomes FILES=50.
    if (number != 50) return Rebuild(textSave, text, key, "50", writer);
  } else if (key == "BUFFERS") {
    flags.bBuffers = true;
    const int least = LeastBuffers(options);
    // This one is a minimum: without b486, BUFFERS=30 becomes BUFFERS=40, while BUFFERS=50 is
    // copied.
    if (number < least) return Rebuild(textSave, text, key, std::to_string(least), writer);
  } else if (key == "DEVICE" && !Contains(value, "HIMEM.SYS") && Contains(value, "SMARTDRV")) {
    // Returning before the final copy is what drops the line; its text survives in the change
    // list.
    return DeletedLine(writer, textSave);
  }
  CopyLine(textSave, writer);
}

void AddMissingConfigLines(const Options& options, ConfigFlags& flags, BootWriter& writer) {
  if (!flags.bFiles) {
    AddLine("FILES=50", writer);
    flags.bReboot = true;
  }
  if (!flags.bBuffers) {
    AddLine(BuffersLine(options), writer);
    flags.bReboot = true;
  }
}

void WriteFreshConfig(const Options& options, BootWriter& writer) {
  // No change-list entries are made here, which lets ReplaceConfig leave that stream unopened.
  for (const std::string& line : {std::string("DEVICE=HIMEM.SYS"), std::string("FILES=50"),
                                  BuffersLine(options)}) {
    Put(writer, Target::kNewFile, line + "\n",
        "bootmend.exe: Error in adding " + line + " to config.sys", kConfigFailure);
  }
}

}  // namespace bootmend
