// The language module: every text that meridune shows comes by number from it. It is loaded from
// the container or a .LRM file; messages are fetched with their placeholders %1-%9 filled and,
// for boxes, wrapped to the width that the frames leave.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace meridune {

struct LanguageModuleState {
  std::vector<uint8_t> IndexBlock;  // IndexSize + 20 bytes
  std::vector<uint8_t> TextBlock;   // TextSize + 20 bytes
  uint16_t TextLength = 0;          // the bytes the decoder produced
  uint16_t MessageCount = 0;
  char YesKey = 0;                  // upper case: questions compare the upper-cased key
  char NoKey = 0;
  bool ModuleLoaded = false;
  uint32_t ModuleOffset = 0;        // where the module starts in its file; set by the caller
};

extern LanguageModuleState LanguageModule;

// Module errors: "\nError Code %d\n" on the console and exit code 255, whatever the script set.
inline constexpr int kModuleBadTag = 2231;
inline constexpr int kModuleUnreadable = 2232;  // a SPEAK file that cannot be opened, a short index
inline constexpr int kModuleDamaged = 2233;
[[noreturn]] void LanguageModuleError(int code);

// Reads a module through read (which fills as much of its buffer as it can and returns the count)
// and checks it whole. Returns 0, with module replaced, or the module error code.
using ModuleReader = std::function<size_t(std::span<uint8_t>)>;
int ReadLanguageModule(const ModuleReader& read, LanguageModuleState& module);

// file is open for reading; LanguageModule.ModuleOffset says where the module starts. first is
// false when a Speak command replaces the module. Returns only with the module loaded.
void LoadLanguageModule(pc::dos::Handle file, bool first);

// Opens the module file path, loads it at offset 0 and closes it. False, with nothing changed,
// when the file cannot be opened: start-up then reports 2232, the Speak command script error 232.
bool LoadLanguageModuleFile(std::string_view path, bool first);

// The file a Speak command opens: ".LRM" added unless the name ends so, in any case.
std::string SpeakFileName(std::string_view name);

// Speak name: replaces the module by the file's (opened relative to the current directory).
void HandleSpeak();

// A message as lines, each a copy: they outlive the module that they came from.
using MessageLines = std::vector<std::string>;
using MessageArguments = std::span<const std::string_view>;

// The first stored line of message n, placeholders filled, not wrapped. A number outside the
// index gives message 165. A placeholder beyond the arguments is script error 999.
std::string FetchMessage(int n, MessageArguments args);
std::string FetchMessage(int n, std::initializer_list<std::string_view> args = {});

// All lines of message n, placeholders filled, wrapped at MessageWidth(); at most 27 lines.
MessageLines FetchMessageLines(int n, MessageArguments args);
MessageLines FetchMessageLines(int n, std::initializer_list<std::string_view> args = {});

void AppendLines(MessageLines& destination, const MessageLines& source);

inline constexpr size_t kMaxMessageLines = 27;
inline constexpr size_t kMaxWorkLine = 499;

// The width that message lines wrap at: 80, less 2 for a main-screen frame and 2 for a box frame.
// The engine sets it to the screen's at start-up.
extern int (*MessageWidthOf)();

// The pieces of one line cut to width: a longer piece ends at the first white space found at
// width - 6, width - 7 ... width - 22 (which is dropped), else after width - 22 characters.
// Widths below 23 leave the line whole.
std::vector<std::string> WrapLine(std::string_view line, int width);

}  // namespace meridune
