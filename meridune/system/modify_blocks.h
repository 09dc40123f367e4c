// The Modify blocks: the user's decision to modify, write example files or bypass, the boot drive
// and boot-file paths, the block options, SetModifyModeTo and RejectActiveDevices.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "meridune/script/script_error_numbers.h"

namespace meridune {


// The decision menu (RunMenu with plain items) and the input field of the questions (InputText);
// tests put recording ones here.
using ModifyMenuRunner = int (*)(int column, int row, std::string_view style, const std::vector<std::string>& items,
                                 int initial);
using ModifyFieldInput = void (*)(int row, int column, std::string_view style, const std::vector<std::string>& prompt,
                                  std::string& text, int length, bool upperCase);
extern ModifyMenuRunner RunModifyMenuOf;
extern ModifyFieldInput InputModifyFieldOf;

// The option words at the end of a text (Quietly, NoBackup, NoInquiry, IncludeDisabled, NoClone,
// any order and case), cut off it with the white space before each. Nothing else changes, so the
// text-file functions can read them too.
struct ModifyOptionWords {
  bool Quietly = false, NoBackup = false, NoInquiry = false, IncludeDisabled = false, NoClone = false;
};
ModifyOptionWords TakeModifyOptions(std::string& text);
// The options at the end of the Modify statement's text (expanded) set the block's switches;
// FileArgument is its second word.
void ParseModifyOptions(std::string text);
// 0 modify, 1 example files, 2 bypass.
int DecideModifyMode();
void ConfirmBootDrive();
void ConfirmBootFilePaths(int mode);

// A line that loads a device driver: "DEVICE=" or "DEVICE =" (blanks collapsed, any case).
bool IsDeviceLine(std::string line);

void HandleModifyAutoexecBat();
void HandleModifyConfigSys();
void HandleModifyStartupCmd();
void HandleModifyTextFile();
void HandleSetModifyModeTo();
void HandleRejectActiveDevices();

}  // namespace meridune
