#include "meridune/script/support_information.h"

#include "meridune/screen/message_boxes.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/text_expansion.h"

namespace meridune {

SupportInformationRecord SupportInformation;

namespace {

constexpr int kNoSupportInformation = 172;

}  // namespace

void ShowSupportInformation() {
  if (!SupportInformation.Given) ReportScriptError(kNoSupportInformation, ScriptPosition.CurrentLine + 1);
  std::vector<std::string> lines;
  for (const std::string& written : SupportInformation.Lines) {
    std::string line = written;
    ExpandText(line);
    if (line.size() > kSupportLineWidth) line.resize(kSupportLineWidth);
    lines.push_back(line);
  }
  ShowMessageAndWait(-1, -1, "NONE", lines);
}

void HandleForceError() { ShowSupportInformation(); }

}  // namespace meridune
