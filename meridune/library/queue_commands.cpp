/*
 * Fills and empties the file queue, which is kept as a flag byte on each library member together
 * with a count and a set of "to" texts in QueueState. A queueing command reads its options,
 * reserves a "to" slot, marks the members it selects and only then moves on to the next slot,
 * because the members record the slot number while they are being marked. Selection by pattern or
 * by group also takes in the groups the chosen members require. Unqueueing clears the marks and
 * passes the affected groups on to UnqueueGroups.
 */
#include "meridune/library/queue_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "meridune/library/file_queue.h"
#include "meridune/library/library_format.h"
#include "meridune/library/library_state.h"
#include "meridune/library/member_entries.h"
#include "meridune/library/wildcard_pattern.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/script/command_table.h"
#include "meridune/script/exit_script.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/message_text.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

namespace {

using namespace pvl;

constexpr std::size_t kPatternLineLimit = 500;
constexpr std::size_t kUnqueuePatternLimit = 15;
constexpr std::size_t kGroupDigitsLimit = 79;

// Flags starts with QueueInquire, so "noreplace" alone gives noreplace plus inquire. Given
// separates flags that came out as 0 from a command with no options, whose members take their own
// defaults.
struct CopyOptions {
  std::uint8_t Flags = QueueInquire;
  bool Given = false;
  // What a member queued by this command gets: the given flags, or 0 for its own defaults.
  std::uint8_t ForMembers() const { return Given ? static_cast<std::uint8_t>(Flags | QueueQueued) : 0; }
};

// The "to" text as the line was written: after the first place where the option's letters and
// the blank behind them stand, from its first non-blank on. A "to" that came out of an expansion
// is not in the written line; the expanded text after the option is taken then.
std::string ToTextOf(int k) {
  // The caller has already checked that a blank stands behind the two letters. For a written line
  // "noreplace to C:\NEW" the key "to " is found at 10, and skipping blanks from 12 gives "C:\NEW"
  // at 13.
  const std::string_view word = ArgumentWord(k);
  const char blank = StatementCopy[ArgumentOffsets[k] + 2];
  const std::string written = ScriptPosition.CurrentStatement->Text.value_or("");
  const std::string key = std::string(word.substr(0, 2)) + blank;
  const std::size_t at = written.find(key);
  if (at == std::string::npos) return std::string(ArgumentRest(k + 1));
  return written.substr(SkipBlanks(written, at + 2));
}

// Starts at first so that a caller can pass over its own leading words. Words that match no option
// are ignored.
CopyOptions ReadCopyOptions(int first) {
  struct Option {
    std::string_view Word;
    std::uint8_t Set, Clear;
  };
  // Each word sets or clears bits on top of what earlier words left. "noinquiry" alone leaves
  // Flags at 0 but Given true, so the members are queued without inquiry whatever their defaults
  // say.
  static constexpr Option kOptions[] = {
      {"noreplace", QueueNoReplace, 0}, {"always", 0, QueueNoReplace}, {"ifnewer", QueueIfNewer, 0},
      {"inquire", QueueInquire, 0},     {"noinquiry", 0, QueueInquire},
  };
  CopyOptions options;
  // QueueState outlives the command, so a text left from an earlier "to" would otherwise send this
  // command's members there.
  QueueState.CurrentToText.reset();
  for (int k = first; k < 10 && HasArgument(k); ++k) {
    const std::string_view word = ArgumentWord(k);
    if (StartsWithNoCase(word, "to")) {
      const std::size_t after = ArgumentOffsets[k] + 2u;
      // The length test must come before the character is read. A "to" in the last argument place
      // (k is 9) can have no text behind it.
      if (after >= StatementCopy.size() || !IsBlank(StatementCopy[after]) || k == 9 || !HasArgument(k + 1))
        Fail(FileWordsError);
      QueueState.CurrentToText = ToTextOf(k);
      continue;
    }
    for (const Option& o : kOptions) {
      if (!StartsWithNoCase(word, o.Word)) continue;
      options.Flags = static_cast<std::uint8_t>((options.Flags | o.Set) & ~o.Clear);
      options.Given = true;
      break;
    }
  }
  return options;
}

// Checks the next "to" slot (error 201 past the last, with or without a "to" text) and stores
// the command's text there.
void ReserveToSlot() {
  // Runs before any member is marked, so the slot number that QueueMember writes has been checked.
  if (QueueState.NextToSlot > ToSlotCount) Fail(TooManyToTextsError);
  if (QueueState.CurrentToText) QueueState.ToTexts[QueueState.NextToSlot] = *QueueState.CurrentToText;
}

// One slot serves all members of a command, so this must wait until the last of them is marked. A
// command without "to" uses up no slot.
void AdvanceToSlot() {
  if (QueueState.CurrentToText) ++QueueState.NextToSlot;
}

// Queueing a member again replaces its flags but does not count it twice. Without a "to" its
// destination field is left as it was.
void QueueMember(std::uint32_t i, const CopyOptions& options) {
  if (GetMemberByte(i, FieldQueueFlags) == 0) ++QueueState.QueuedCount;
  const std::uint8_t flags = options.Given ? options.Flags : GetMemberByte(i, FieldDefaultQueueFlags);
  SetMemberByte(i, FieldQueueFlags, static_cast<std::uint8_t>(flags | QueueQueued));
  if (QueueState.CurrentToText)
    SetMemberWord(i, FieldDestination, static_cast<std::uint16_t>(ToDestinationBase + QueueState.NextToSlot));
}

std::string MemberName(std::uint32_t i) { return MemberNameOf(GetMemberFieldPointer(i, FieldName)); }

// A zero entry names no group. Groups already in the list are not added again.
void AddRequiredGroups(std::uint32_t i, std::vector<std::uint8_t>& list) {
  for (std::uint8_t g : GetMemberFieldPointer(i, FieldRequiredGroups))
    if (g != 0 && std::find(list.begin(), list.end(), g) == list.end()) list.push_back(g);
}

// The lines of the block that starts at the current statement, up to its closer (not included);
// the current statement is left on the closer.
std::vector<StatementNode*> BlockLines(std::uint16_t closer) {
  // Without a closer the list runs to the end of the statement chain.
  std::vector<StatementNode*> lines;
  for (StatementNode* n = ScriptPosition.CurrentStatement->Next; n && n->CommandIndex != closer; n = n->Next)
    lines.push_back(n);
  return lines;
}

std::string ExpandedLine(const StatementNode& node, std::size_t limit) {
  // Cut before and again after the expansion, as expanding can make the text longer than the
  // limit.
  std::string text = node.Text.value_or("").substr(0, limit);
  ExpandText(text);
  return text.substr(0, limit);
}

// A group number of up to limit digits, which must be 1 to 255.
std::uint8_t GroupNumber(std::string_view word, std::size_t limit) {
  // Digits beyond the limit are dropped before the value is read. 0 is refused because it marks an
  // unused entry in the members' group lists, and 256 because it does not fit the byte.
  const std::string_view digits = word.substr(0, std::min(SkipWord(word, 0), limit));
  const std::int64_t value = ReadDecimal(digits);
  if (value < 1 || value > 255) Fail(FileWordsError);
  return static_cast<std::uint8_t>(value);
}

}  // namespace

void HandleQueAllFiles() {
  const CopyOptions options = ReadCopyOptions(0);
  OpenLibrary();
  ReserveToSlot();
  for (std::uint32_t i = 0; i < LibraryState.MemberCount; ++i) QueueMember(i, options);
  AdvanceToSlot();
  // Lets later QueFiles and QueFileGroup commands pass without doing anything.
  QueueState.AllQueued = 1;
  RecomputeRequiredSpace(true);
}

void HandleQueFiles() {
  const std::uint16_t closer = IndexOf("EndQueFiles");
  // The pattern lines are not commands, so the block has to be skipped even when there is nothing
  // left to queue.
  if (QueueState.AllQueued) {
    SkipToCommand(closer);
    return;
  }
  if (QueueState.QueuedCount == 0) OpenLibrary();
  const CopyOptions options = ReadCopyOptions(0);
  ReserveToSlot();
  // Collects the groups required by the matches of all lines, so that the queue is closed over
  // them once, after the block.
  GroupSet required{};
  for (StatementNode* line : BlockLines(closer)) {
    if (!line->Text || line->Text->empty()) continue;
    ScriptPosition.CurrentLine = line->Line;
    const std::string pattern = ExpandedLine(*line, kPatternLineLimit);
    SetWildcardPattern(pattern);
    bool matched = false;
    // Goes through all members, as one pattern may match several.
    for (std::uint32_t i = 0; i < LibraryState.MemberCount; ++i) {
      if (!MatchWildcardPattern(MemberName(i))) continue;
      matched = true;
      QueueMember(i, options);
      for (std::uint8_t g : GetMemberFieldPointer(i, FieldRequiredGroups))
        if (g != 0) required[g] = true;
    }
    // A pattern without a match is put to the user: a refusal ends the script, otherwise the next
    // line follows.
    if (!matched) {
      PopupInAttentionColours attention;
      if (!AskYesNo(-1, -1, "NONE", MessageTextLines(80, {pattern}))) ExitScript(false);
    }
  }
  CloseQueueOverGroups(required, options.ForMembers());
  AdvanceToSlot();
  SkipToCommand(closer);
  RecomputeRequiredSpace();
}

void HandleQueFileGroup() {
  if (QueueState.AllQueued) return;
  if (!HasArgument(0) || !IsNumberWord(ArgumentWord(0))) Fail(FileWordsError);
  // The leading number words are the groups and the options follow: "3 5 noreplace" gives two
  // groups and reads options from argument 2.
  int groupWords = 0;
  while (groupWords < 10 && HasArgument(groupWords) && IsNumberWord(ArgumentWord(groupWords))) ++groupWords;
  const CopyOptions options = ReadCopyOptions(groupWords);
  if (QueueState.QueuedCount == 0) OpenLibrary();
  ReserveToSlot();
  for (int k = 0; k < groupWords; ++k) {
    // Each group is closed over in a set of its own, with the same flags and "to" slot.
    GroupSet set{};
    set[GroupNumber(ArgumentWord(k), kGroupDigitsLimit)] = true;
    CloseQueueOverGroups(set, options.ForMembers());
  }
  RecomputeRequiredSpace();
  AdvanceToSlot();
}

void HandleUnQueAllFiles() {
  if (QueueState.QueuedCount == 0) return;
  for (std::uint32_t i = 0; i < LibraryState.MemberCount; ++i) SetMemberByte(i, FieldQueueFlags, 0);
  QueueState.AllQueued = 0;
  QueueState.QueuedCount = 0;
  // With nothing queued the total is known to be 0, so no recomputation is needed.
  SystemValues.QueuedTotalSize = 0;
}

void HandleUnQueFileGroup() {
  if (QueueState.QueuedCount == 0) return;
  if (!HasArgument(0)) Fail(FileWordsError);
  const std::uint8_t group = GroupNumber(ArgumentWord(0), 3);
  std::vector<std::uint8_t> list{group};
  // Adds what the group's members require, whether or not they are queued. Members of the groups
  // added here are not looked at in turn.
  for (std::uint32_t i = 0; i < LibraryState.MemberCount; ++i) {
    std::span<std::uint8_t> groups = GetMemberFieldPointer(i, FieldGroups);
    if (std::find(groups.begin(), groups.end(), group) != groups.end()) AddRequiredGroups(i, list);
  }
  UnqueueGroups(list);
}

void HandleUnQueFiles() {
  const std::uint16_t closer = IndexOf("EndUnQueFiles");
  if (QueueState.QueuedCount == 0) {
    SkipToCommand(closer);
    return;
  }
  std::vector<std::uint8_t> list;
  for (StatementNode* line : BlockLines(closer)) {
    if (!line->Text || line->Text->empty()) continue;
    ScriptPosition.CurrentLine = line->Line;
    SetWildcardPattern(ExpandedLine(*line, kUnqueuePatternLimit));
    for (std::uint32_t i = 0; i < LibraryState.MemberCount; ++i) {
      // The flag test keeps the count right when two lines match the same member.
      if (!MatchWildcardPattern(MemberName(i)) || GetMemberByte(i, FieldQueueFlags) == 0) continue;
      --QueueState.QueuedCount;
      SetMemberByte(i, FieldQueueFlags, 0);
      // The queue no longer holds everything, so later QueFiles and QueFileGroup commands must
      // work again.
      QueueState.AllQueued = 0;
      AddRequiredGroups(i, list);
    }
  }
  UnqueueGroups(list);
  RecomputeRequiredSpace();
  SkipToCommand(closer);
}

}  // namespace meridune
