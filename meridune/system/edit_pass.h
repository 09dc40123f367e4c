// The edit pass of a Modify block: backup, load, the block's operation lines, save, notices and
// the modified bits.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "meridune/script/script_error_numbers.h"

namespace meridune {


// The operation words, in the order they are tried at the start of each line of a block.
inline constexpr std::array<std::string_view, 9> EditOperationWords = {
    "AddOrChangeLineWith", "AddPathComponent",  "DeletePathComponent", "InsertAtLine", "DeleteLine",
    "SetBuffersToAtLeast", "SetFilesToAtLeast", "InSection",           "Replace"};

// The operation of each word, given the rest of its line (unexpanded).
using EditOperation = void (*)(std::string_view rest);
extern std::array<EditOperation, EditOperationWords.size()> EditOperations;

// Edits the file at path with the data lines that follow the current statement, up to the closer
// (a command index), which is the current statement afterwards.
void ApplyEditOperation(std::string_view path, std::uint16_t closer);

}  // namespace meridune
