// Loading the language module from a DOS file: the container at the module's offset, or a .LRM
// file at offset 0.
#include "meridune/script/language_module.h"

#include "meridune/script/conditions.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

void LoadLanguageModule(pc::dos::Handle file, bool first) {
  if (!first) {  // the old module goes first; a failure below ends the run
    LanguageModule.IndexBlock.clear();
    LanguageModule.TextBlock.clear();
    LanguageModule.TextLength = 0;
    LanguageModule.MessageCount = 0;
  }
  uint32_t position = 0;
  const bool placed = pc::dos::SeekFile(file, static_cast<int32_t>(LanguageModule.ModuleOffset),
                                        pc::dos::kSeekStart, position) == pc::dos::kOk;
  const ModuleReader read = [&](std::span<uint8_t> buffer) -> size_t {
    size_t done = 0;
    if (!placed || pc::dos::ReadFile(file, buffer, done) != pc::dos::kOk) return 0;
    return done;
  };
  const int code = ReadLanguageModule(read, LanguageModule);
  if (code != 0) LanguageModuleError(code);
}

bool LoadLanguageModuleFile(std::string_view path, bool first) {
  pc::dos::Handle file = 0;
  if (pc::dos::OpenFile(path, pc::dos::kOpenRead, file) != pc::dos::kOk) return false;
  // Closed also when a module error ends the program.
  struct CloseOnReturn {
    pc::dos::Handle file;
    ~CloseOnReturn() { pc::dos::CloseFile(file); }
  } closer{file};
  LanguageModule.ModuleOffset = 0;
  LoadLanguageModule(file, first);
  return true;
}

void HandleSpeak() {
  constexpr std::size_t kNameLimit = 80;
  const int line = ScriptPosition.CurrentLine + 1;
  if (!HasArgument(0)) ReportScriptError(ArgumentNotValidError, line);
  std::string name(ArgumentRest(0));
  ExpandText(name);
  if (name.size() > kNameLimit) ReportScriptError(ArgumentNotValidError, line);
  CollapseBlanks(name);
  name = SpeakFileName(name);
  if (!LoadLanguageModuleFile(name, false)) ReportScriptError(LanguageModuleUnopenableError, line);
  RunSettings.LanguageModuleName = name;
}

}  // namespace meridune
