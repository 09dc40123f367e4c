// The nine operations of a Modify block. Each takes the rest of its line after the operation word
// (unexpanded), works on the edit list from SectionStart and sets FileChanged when it changes it.
#pragma once
#include <string_view>

#include "meridune/script/script_error_numbers.h"

namespace meridune {


inline constexpr std::string_view PathLengthWarning = "echo *** WARNING! Path length exceeds OS limit! ***\n";

void AddOrChangeLineWith(std::string_view rest);
void AddPathComponent(std::string_view rest);
void DeletePathComponent(std::string_view rest);
void InsertAtLine(std::string_view rest);
void DeleteLine(std::string_view rest);
void SetBuffersToAtLeast(std::string_view rest);
void SetFilesToAtLeast(std::string_view rest);
void InSection(std::string_view rest);
void Replace(std::string_view rest);

}  // namespace meridune
