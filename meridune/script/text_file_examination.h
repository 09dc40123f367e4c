// The text-file functions over the file that ExamineTextFile read.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace meridune {

struct ExaminedTextFileRecord {
  std::uint8_t Examined = 0;         // a file is being examined
  std::uint16_t LineCount = 0;       // TEXTLINECOUNT
  std::uint16_t PathLineNumber = 0;  // the last PATHLINENUMBER
};

extern ExaminedTextFileRecord ExaminedTextFile;

// 0 when text does not begin with "LineWith", "Line" or "SettingFor"; otherwise 1 and text
// replaced by the result.
bool EvaluateLineFunction(std::string& text);
// 0 when text does not begin with "LineNumberWith" or "SettingFor"; otherwise 1 and the number.
bool EvaluateLineNumberFunction(std::string_view text, std::int32_t& number);
// Line n (1-based) of the examined file; empty when nothing is examined or there is no such line.
void GetExaminedLine(std::string& out, int n);
// PathLineNumber := the number of the file's last PATH line, 0 when none.
void FindPathLineNumber();

}  // namespace meridune
