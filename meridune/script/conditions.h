// Conditions of the If statement: comparisons of two operands and the condition keywords, the
// state those keywords read, and the blank helpers kept beside them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "meridune/script/script_error_numbers.h"

namespace meridune {

// One bit per long-running command, set while it runs, so that a procedure started by a key
// while the command waits for input can tell which command is running.
inline constexpr std::uint16_t CopyFilesInProgress = 0x01;
inline constexpr std::uint16_t GetQuedFilesInProgress = 0x02;
inline constexpr std::uint16_t DetermineInstallationDriveInProgress = 0x04;
inline constexpr std::uint16_t DetermineInstallationDirectoryInProgress = 0x08;
inline constexpr std::uint16_t ModifyTextFileInProgress = 0x10;
inline constexpr std::uint16_t ModifyAutoexecBatInProgress = 0x20;
inline constexpr std::uint16_t ModifyConfigSysInProgress = 0x40;
inline constexpr std::uint16_t ModifyStartupCmdInProgress = 0x80;
extern std::uint16_t CommandInProgressFlags;

// Sets a command's bit for its lifetime, whatever way the command ends.
class CommandInProgress {
 public:
  explicit CommandInProgress(std::uint16_t bit) : bit_(bit) { CommandInProgressFlags |= bit_; }
  ~CommandInProgress() { CommandInProgressFlags &= static_cast<std::uint16_t>(~bit_); }
  CommandInProgress(const CommandInProgress&) = delete;
  CommandInProgress& operator=(const CommandInProgress&) = delete;

 private:
  std::uint16_t bit_;
};

// What SetCompletionStatusTo set: 0 DONTCARE (at start), 1 UNFINISHED, 2 FINISHED.
extern std::uint8_t CompletionStatus;

// The longest operand of a comparison.
inline constexpr std::size_t OperandLimit = 254;

// 1 when the condition text (a comparison or a condition keyword) holds.
bool EvaluateComparison(std::string_view text);
// op is "contains" or an operator followed by one blank ("= ", "<= ", ...).
bool CompareValues(std::string_view left, std::string_view op, std::string_view right);
// The condition keywords' table, set by the engine at start-up: the bare keyword tests (operands
// come from the current statement's arguments), and whether one of the keywords begins the text
// (without regard to case).
extern bool (*EvaluateConditionKeywordOf)(std::string text);
extern bool (*IsConditionKeywordOf)(std::string_view text);

// A user variable's name or a keyword begins the text.
bool IsOperandName(std::string_view text);

// Leading and trailing white space removed, inner runs folded to one blank.
void CollapseBlanks(std::string& text);
// Leading and trailing white space removed.
void TrimBlanks(std::string& text);

}  // namespace meridune
