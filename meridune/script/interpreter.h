// The interpreter: runs a compiled statement list one node at a time. Each statement is copied
// into StatementCopy, expanded, split into up to ten argument words and dispatched on its command
// index.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "meridune/script/command_table.h"
#include "meridune/script/statement_list.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

inline constexpr std::size_t StatementCopyLimit = 499;  // characters; the buffer holds 500 bytes
inline constexpr std::uint16_t AbsentArgument = 12345;

extern std::string StatementCopy;
extern std::array<std::uint16_t, 10> ArgumentOffsets;
// Statements the run loop has dispatched since start-up, for measuring the interpreter.
extern std::uint64_t StatementsRun;

// The dispatch table: the handler of each command index, in the command table's order. The engine
// fills it at start-up; an empty entry is a command with no run-time action, and the dispatcher's
// default chain runs.
using CommandHandler = void (*)();
extern std::array<CommandHandler, LastHandlerIndex + 1> CommandHandlers;

// Set by the engine at start-up: what the run does before the main script's first statement
// (the boot drive, the library, the queue script of a -X run), and the statement trace called
// before each statement that runs (assignments excepted).
extern void (*PrepareRunOf)();
extern void (*TraceStatementOf)(const std::optional<std::string>& text);

// Never returns: the run ends by EndScript, SoLong, a fatal error or running past the end (255).
[[noreturn]] void RunScript();

// The loop shared by the main script and nested levels: from first until no statement follows.
void RunStatementList(StatementNode* first);

void PrepareStatement();
void DispatchStatement();

bool IsAssignmentStatement();
bool IsCurrentCommand(std::string_view name);
bool IsCurrentCommandPrefix(std::string_view name, std::size_t count);

// Argument k (0-9) of the current statement: the word alone, or the rest of the copy from it.
// Both are empty for an absent argument.
bool HasArgument(int k);
std::string_view ArgumentWord(int k);
std::string_view ArgumentRest(int k);

// How PrepareStatement expands a text before it is split.
enum class Expansion { Whole, AfterFirstArgument, None };
Expansion ExpansionBeforeDispatch(const StatementNode& node);

// Moves the current statement forward to the next node with that command index (a block's closer)
// and makes its line current. It stops at the last node when there is none.
void SkipToCommand(std::uint16_t commandIndex);

}  // namespace meridune
