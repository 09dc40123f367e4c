// The running program's DOS environment: the block its parent handed it when it was started as a
// child, else the machine's master environment. Never the host environment.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos {

// The host variables through which a parent hands a child its DOS environment (a file holding
// the block: NAME=value strings, each ended by a NUL, and a final NUL) and its raw command tail.
inline constexpr const char* kEnvironmentVariable = "BRIM_DOS_ENVIRONMENT";
inline constexpr const char* kTailVariable = "BRIM_DOS_TAIL";

// NAME=value strings in block order.
const std::vector<std::string>& ProgramEnvironment();
std::optional<std::string> ProgramEnvironmentValue(std::string_view name);
// Forgets the block so the next call reads it again (tests, and a new machine).
void ResetProgramEnvironment();
// The C runtime's putenv: replaces or adds NAME=value in the running program's own list, which
// children started without a block of their own are handed a copy of.
void SetProgramEnvironmentValue(std::string_view name, std::string_view value);

// Looks a name up in a list of NAME=value strings (names match without regard to case).
std::optional<std::string> FindEnvironmentValue(const std::vector<std::string>& environment,
                                                std::string_view name);
// The block's bytes and back.
std::string EnvironmentBlock(const std::vector<std::string>& environment);
std::vector<std::string> EnvironmentStrings(std::string_view block);

// In a child: the command tail exactly as the parent passed it; nullopt when not a child.
std::optional<std::string> ReceivedCommandTail();

}  // namespace pc::dos
