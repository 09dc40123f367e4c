#include "meridune/script/language_module.h"

#include <algorithm>
#include <array>
#include <memory>

#include "meridune/common/byte_order.h"
#include "meridune/common/crc16.h"
#include "meridune/common/method11.h"
#include "meridune/script/checked_alloc.h"
#include "meridune/script/country_case.h"
#include "meridune/script/fatal_stop.h"
#include "meridune/script/language_module_format.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

LanguageModuleState LanguageModule;

namespace {

constexpr int kFallbackMessage = 165;

// The stored lines of one message, as views into the text block.
struct StoredMessage {
  std::vector<std::string_view> lines;
};

// The first count lines from offset, or nothing when a line would run past the text.
bool ReadStoredLines(const LanguageModuleState& module, size_t offset, size_t count,
                     std::vector<std::string_view>* lines) {
  for (size_t i = 0; i < count; ++i) {
    if (offset >= module.TextLength) return false;
    const size_t length = module.TextBlock[offset];
    if (offset + 1 + length > module.TextLength) return false;
    if (lines) {
      lines->emplace_back(reinterpret_cast<const char*>(module.TextBlock.data()) + offset + 1, length);
    }
    offset += 1 + length;
  }
  return true;
}

uint16_t EntryOffset(const LanguageModuleState& module, int n) {
  return ReadU16(module.IndexBlock, static_cast<size_t>(n) * lrm::kIndexEntrySize);
}

uint16_t EntryLineCount(const LanguageModuleState& module, int n) {
  return ReadU16(module.IndexBlock, static_cast<size_t>(n) * lrm::kIndexEntrySize + 2);
}

// The message a number stands for: 165 outside the index, -1 when 165 is missing too.
int ResolveMessage(const LanguageModuleState& module, int n) {
  if (n >= 0 && n < module.MessageCount) return n;
  return kFallbackMessage < module.MessageCount ? kFallbackMessage : -1;
}

// The first line is read even for a message of no lines, so every entry must have one.
bool EntryFits(const LanguageModuleState& module, int n) {
  const size_t lines = EntryLineCount(module, n);
  return ReadStoredLines(module, EntryOffset(module, n), lines > 0 ? lines : 1, nullptr);
}

StoredMessage Stored(const LanguageModuleState& module, int n, bool firstOnly) {
  StoredMessage message;
  const int resolved = ResolveMessage(module, n);
  if (resolved < 0) {
    message.lines.emplace_back();
    return message;
  }
  const size_t count = firstOnly ? 1 : std::min<size_t>(EntryLineCount(module, resolved), kMaxMessageLines);
  if (!ReadStoredLines(module, EntryOffset(module, resolved), count, &message.lines)) {
    message.lines.assign(1, std::string_view{});
  }
  return message;
}

char UpperKey(const LanguageModuleState& module, int n) {
  const std::string_view line = Stored(module, n, true).lines.front();
  return line.empty() ? '\0' : UpperCaseChar(line.front());
}

// %1-%9 replaced by their arguments, left to right; the scan goes on after each inserted text, so
// a '%' inside an argument stays. A '%' before anything else stays as written.
std::string FillPlaceholders(std::string_view stored, MessageArguments args, int errorLine) {
  std::string work(stored.substr(0, kMaxWorkLine));
  size_t at = 0;
  // Past the work line's limit nothing is kept, so nothing there is filled.
  while ((at = work.find('%', at)) != std::string::npos && at < kMaxWorkLine) {
    const char digit = at + 1 < work.size() ? work[at + 1] : '\0';
    if (digit < '1' || digit > '9') {
      ++at;
      continue;
    }
    const size_t which = static_cast<size_t>(digit - '1');
    if (which >= args.size()) ReportScriptError(MissingArgumentError, errorLine);
    work.replace(at, 2, args[which]);
    at += args[which].size();
  }
  if (work.size() > kMaxWorkLine) work.resize(kMaxWorkLine);
  return work;
}

}  // namespace

void LanguageModuleError(int code) { StopWithErrorCode(code, 255); }

int ReadLanguageModule(const ModuleReader& read, LanguageModuleState& module) {
  std::array<uint8_t, lrm::kHeaderSize> header{};
  const size_t headerRead = read(header);
  const std::string_view tag(reinterpret_cast<const char*>(header.data()) + 1, lrm::kTag.size());
  if (headerRead < 1 + lrm::kTag.size() || tag != lrm::kTag) return kModuleBadTag;
  if (headerRead < lrm::kHeaderSize) return kModuleDamaged;
  const uint16_t indexSize = ReadU16(header, lrm::kIndexSizeAt);
  const uint32_t textSize = ReadU32(header, lrm::kTextSizeAt);
  const uint32_t packedSize = ReadU32(header, lrm::kPackedSizeAt);
  const uint16_t textCrc = ReadU16(header, lrm::kTextCrcAt);
  if (indexSize > lrm::kMaxBlockSize || textSize > lrm::kMaxBlockSize || packedSize > lrm::kMaxBlockSize) {
    return kModuleDamaged;
  }

  LanguageModuleState loaded;
  loaded.ModuleOffset = module.ModuleOffset;
  loaded.IndexBlock = CheckedAlloc(indexSize + lrm::kBlockSpare);
  loaded.TextBlock = CheckedAlloc(textSize + lrm::kBlockSpare);
  std::vector<uint8_t> packed = CheckedAlloc(packedSize + lrm::kBlockSpare);
  auto workspace = std::make_unique<Method11Workspace>();
  InitMethod11(*workspace);

  if (read(std::span(loaded.IndexBlock).first(indexSize)) < indexSize) return kModuleUnreadable;
  loaded.MessageCount = static_cast<uint16_t>(indexSize / lrm::kIndexEntrySize);
  // A short read leaves the stream without its end; the checks below catch it.
  uint16_t packedRead = static_cast<uint16_t>(read(std::span(packed).first(packedSize)));

  // The whole stream is at hand, so the decoder is told no input follows: a match near its end may
  // peek at bits past the last byte.
  uint16_t produced = static_cast<uint16_t>(textSize + lrm::kBlockSpare);
  const int finished = DecodeMethod11(packed.data(), packedRead, loaded.TextBlock.data(), produced,
                                      *workspace, 1);
  if (finished != 1 || !Method11SawEnd(*workspace)) return kModuleDamaged;
  if (UpdateCrc16(0, std::span(loaded.TextBlock).first(produced)) != textCrc) return kModuleDamaged;
  loaded.TextLength = produced;
  for (int n = 0; n < loaded.MessageCount; ++n) {
    if (!EntryFits(loaded, n)) return kModuleDamaged;
  }
  loaded.YesKey = UpperKey(loaded, 2);
  loaded.NoKey = UpperKey(loaded, 4);
  // A NUL key would answer to every extended key.
  if (loaded.YesKey == '\0' || loaded.NoKey == '\0') return kModuleDamaged;
  loaded.ModuleLoaded = true;
  module = std::move(loaded);
  return 0;
}

std::string SpeakFileName(std::string_view name) {
  std::string file(name);
  if (file.size() < 4 || !EqualsNoCase(name.substr(name.size() - 4), ".LRM")) file += ".LRM";
  return file;
}

std::string FetchMessage(int n, MessageArguments args) {
  return FillPlaceholders(Stored(LanguageModule, n, true).lines.front(), args,
                          ScriptPosition.CurrentLine + 1);
}

std::string FetchMessage(int n, std::initializer_list<std::string_view> args) {
  return FetchMessage(n, MessageArguments(args.begin(), args.size()));
}

MessageLines FetchMessageLines(int n, MessageArguments args) {
  const int width = MessageWidthOf();
  MessageLines lines;
  for (std::string_view stored : Stored(LanguageModule, n, false).lines) {
    for (std::string& piece : WrapLine(FillPlaceholders(stored, args, 0), width)) {
      if (lines.size() == kMaxMessageLines) return lines;
      lines.push_back(std::move(piece));
    }
  }
  return lines;
}

MessageLines FetchMessageLines(int n, std::initializer_list<std::string_view> args) {
  return FetchMessageLines(n, MessageArguments(args.begin(), args.size()));
}

void AppendLines(MessageLines& destination, const MessageLines& source) {
  destination.insert(destination.end(), source.begin(), source.end());
}

int (*MessageWidthOf)() = nullptr;

std::vector<std::string> WrapLine(std::string_view line, int width) {
  std::vector<std::string> pieces;
  const size_t w = static_cast<size_t>(width);
  if (w < 23) return {std::string(line)};
  while (line.size() > w) {
    size_t cut = w - 22;
    size_t skip = 0;
    for (size_t at = w - 6; at >= w - 22; --at) {
      if (IsBlank(line[at])) {
        cut = at;
        skip = 1;
        break;
      }
    }
    pieces.emplace_back(line.substr(0, cut));
    line.remove_prefix(cut + skip);
  }
  pieces.emplace_back(line);
  return pieces;
}

}  // namespace meridune
