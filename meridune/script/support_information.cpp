/*
 * Keeps the lines of a support block unexpanded and expands them only when they are shown, so each
 * showing uses the variable values of that moment. Reading walks the statement nodes up to the
 * closing command, then moves execution past the block.
 */
#include "meridune/script/support_information.h"

#include "meridune/script/command_table.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/windowing_state.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

SupportInformationRecord SupportInformation;

namespace {


}  // namespace

void ShowSupportInformation() {
  if (!SupportInformation.Given) Fail(NoSupportInformationError);
  std::vector<std::string> lines;
  for (const std::string& written : SupportInformation.Lines) {
    std::string line = written;
    ExpandText(line);
    // The cut follows the expansion, because a short reference can yield a long text.
    if (line.size() > kSupportLineWidth) line.resize(kSupportLineWidth);
    lines.push_back(line);
  }
  ShowMessageAndWaitOf(lines);
}

void HandleForceError() { ShowSupportInformation(); }

void HandleSetSupportInformation() {
  constexpr std::uint16_t closer = IndexOf("EndSetSupportInformation");
  // Read whole before it replaces anything: a block that fails keeps the earlier lines.
  std::vector<std::string> lines;
  for (const StatementNode* node = ScriptPosition.CurrentStatement->Next; node && node->CommandIndex != closer;
       node = node->Next) {
    // Tested before the push: ten lines pass, and the next one fails.
    if (lines.size() == kSupportLineLimit) Fail(TooManySupportLinesError);
    lines.push_back(node->Text && !node->Text->empty() ? *node->Text : " ");
  }
  if (!lines.empty()) SupportInformation = {std::move(lines), true};
  SkipToCommand(closer);
}

}  // namespace meridune
