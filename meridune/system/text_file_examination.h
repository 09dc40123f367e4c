// One text file examined at a time (ExamineTextFile ... ForgetTextFile) and the value functions
// that read its lines: Line, LineWith, LineNumberWith, SettingFor, TEXTLINECOUNT, PATHLINENUMBER.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "meridune/script/script_error_numbers.h"
#include "platform/dos/dos.h"

namespace meridune {

inline constexpr std::size_t kMemoryCopyLimit = 10240;  // files up to this size are read whole
inline constexpr std::size_t kLineBufferSize = 500;     // a line holds at most 499 characters

struct ExaminedTextFileRecord {
  std::uint8_t Examined = 0;
  std::uint8_t InMemory = 0;           // MemoryCopy holds the whole file
  std::uint32_t LineCount = 0;         // TEXTLINECOUNT; saturates
  pc::dos::Handle File = 0;            // open for binary reading while examined
  std::uint32_t Size = 0;
  std::uint32_t ReadPosition = 0;      // byte offset of the next line to read
  std::vector<std::uint8_t> MemoryCopy;
  std::string LineBuffer;              // the line read last
  std::uint32_t PathLineNumber = 0;    // PATHLINENUMBER's last result
};
extern ExaminedTextFileRecord ExaminedTextFile;

// The commands. ExamineTextFile takes the rest of its (expanded) statement as the file name.
void HandleExamineTextFile();
void HandleForgetTextFile();
void ExamineTextFile(std::string name);
void ForgetTextFile();

// The next line at ReadPosition, or null at the end of the file. A line runs to a carriage return;
// a line feed after it is skipped. Script error 123 for 500 bytes without a carriage return.
const std::string* ReadExaminedLine();
// Line n (1-based) as read; empty when nothing is examined, n < 1 or the file is shorter.
void GetExaminedLine(std::string& line, std::int64_t n);

// The text forms LineWith, Line and SettingFor: false when text is none of them, else true with
// text replaced by the result (possibly empty).
bool EvaluateLineFunction(std::string& text);
// The number forms LineNumberWith and SettingFor.
bool EvaluateLineNumberFunction(std::string_view text, std::int32_t& number);

// PathLineNumber := the number of the examined file's last PATH line, 0 when none.
void FindPathLineNumber();

// Whether a line matches a LineWith word list (words expanded and upper-cased): every word occurs
// in the line's collapsed, upper-cased text, which must also begin with the first word unless
// disabled lines count too.
bool LineMatchesWords(std::string_view line, const std::vector<std::string>& words, bool includeDisabled);

}  // namespace meridune
