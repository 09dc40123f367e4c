// The demo program as a host program: front_demo [--screen terminal|none] [--keys FILE]
// [--transcript FILE] [--attributes] [--set SECTION.KEY=VALUE]...
#include <cstring>
#include <string>

#include "demo_program.h"
#include "platform/front/front_end.h"
#include "platform/machine/settings.h"
#include "platform/program.h"

int main(int argc, char** argv) {
  pc::front::FrontOptions options;
  for (int i = 1; i < argc; ++i) {
    // Steps i past the value it returns, so the loop won't take it for an option; at the end of
    // the line it yields an empty string.
    auto value = [&] { return i + 1 < argc ? argv[++i] : ""; };
    if (!std::strcmp(argv[i], "--screen")) {
      const char* kind = value();
      options.screen = !std::strcmp(kind, "terminal") ? pc::front::ScreenKind::kTerminal
                                                        : pc::front::ScreenKind::kNone;
    } else if (!std::strcmp(argv[i], "--keys")) {
      options.keyScript = value();
    } else if (!std::strcmp(argv[i], "--transcript")) {
      options.transcript = value();
    } else if (!std::strcmp(argv[i], "--attributes")) {
      options.transcriptAttributes = true;
    } else if (!std::strcmp(argv[i], "--set")) {
      std::string setting = value();
      size_t dot = setting.find('.'), equals = setting.find('=');
      // A missing dot is npos, the largest size_t, so it fails the first test. "clock.start=X"
      // splits into "clock", "start" and "X".
      if (dot < equals && equals != std::string::npos)
        pc::machine::OverrideSetting(setting.substr(0, dot), setting.substr(dot + 1, equals - dot - 1),
                                     setting.substr(equals + 1));
    }
  }
  int code = 0;
  // The start is inside the try too, so a ProgramEnd thrown there also becomes the exit code, and
  // StopFrontEnd runs on either path.
  try {
    pc::front::StartFrontEnd(options);
    code = demo::DemoMain();
  } catch (const pc::ProgramEnd& end) {
    code = end.exitCode;
  }
  pc::front::StopFrontEnd();
  return code;
}
