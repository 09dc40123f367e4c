// For tests that run meridune whole, in-process: the container C:\INSTALL.EXE that carries the
// script. Each run starts from ResetEngineState (engine_state.h).
#pragma once
#include <string>
#include <vector>

#include "kit/container_writer.h"
#include "meridune/screen/button_procedure.h"
#include "meridune/screen/main_screen.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/statement_trace.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/button_bindings.h"
#include "meridune/script/command_line.h"
#include "meridune/script/compiler.h"
#include "meridune/engine/engine_state.h"
#include "meridune/script/flow_control.h"
#include "meridune/script/language_module.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_reader.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/variables.h"
#include "meridune/script/windowing_state.h"
#include "meridune/machine/hardware_profile.h"
#include "tests/support/english_module.h"
#include "tests/support/temp_machine.h"

namespace meridune::test {

// C:\INSTALL.EXE: a container with the script embedded and the English messages.
inline void WriteContainer(TempMachine& pc, const std::string& script) {
  kit::ContainerParts parts;
  parts.leading.assign(3000, 'M');
  parts.script = script;
  parts.languageModule = EnglishModule();
  std::vector<std::uint8_t> container = kit::BuildContainer(parts);
  pc.Write("C", "INSTALL.EXE", std::string(container.begin(), container.end()));
}

}  // namespace meridune::test
