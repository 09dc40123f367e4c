// A DOS program for the tests of program execution, driven by its command tail: a list of
// actions done in order.
//   args            prints argv[0], each argument in brackets, and the raw tail; ends the list
//   env             prints the DOS environment, one string a line
//   hostenv         prints the names of its host environment variables
//   print TEXT      prints TEXT
//   keys N          reads N keys and prints each keystroke word in hex
//   cd PATH         changes directory; drive X selects drive X
//   check PATH      prints "found PATH attributes XX" or "missing PATH" (hidden files count)
//   attrib PATH XX  sets the file's attributes (hex)
//   write PATH      creates PATH holding one line
//   wait S          lets S seconds pass on the PC's clock
//   memory          prints the largest free memory block in paragraphs
//   type T          reports DOS termination type T to its parent
//   sigint / kill   ends by SIGINT / SIGTERM
//   exit N          ends with exit code N (default: 0 after the last action)
//   /e:N            stands in for an interactive command processor: prints "shell /e:N" and the
//                   PROMPT it was handed
//   /c              passed over, so that a command processor's tail runs the actions after it
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/bios/clock.h"
#include "platform/bios/keyboard.h"
#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/environment.h"
#include "platform/dos/host_process.h"
#include "platform/dos/keyboard_bridge.h"
#include "platform/dos/memory.h"
#include "platform/program.h"

extern char** environ;

namespace {

void Line(const std::string& text) { pc::dos::ConsoleWrite(text + "\r\n"); }

int StubMain(const pc::DosCommandLine& command) {
  pc::dos::UseParentKeyboard();
  const std::vector<std::string>& a = command.argv;
  for (size_t i = 1; i < a.size(); ++i) {
    const std::string& action = a[i];
    std::string next = i + 1 < a.size() ? a[i + 1] : "";
    if (action == "args") {
      std::string text = "argv0=" + a[0];
      for (size_t j = 1; j < a.size(); ++j) text += " [" + a[j] + "]";
      Line(text);
      Line("tail=[" + pc::dos::ReceivedCommandTail().value_or(command.tail) + "]");
      return 0;
    } else if (action == "env") {
      for (const std::string& s : pc::dos::ProgramEnvironment()) Line(s);
    } else if (action == "hostenv") {
      for (char** e = environ; *e != nullptr; ++e) {
        std::string s = *e;
        Line("host " + s.substr(0, s.find('=')));
      }
    } else if (action == "print") {
      Line(next);
      ++i;
    } else if (action == "keys") {
      int n = std::atoi(next.c_str());
      ++i;
      for (int k = 0; k < n; ++k) {
        uint16_t word = pc::bios::ReadKeystroke("the stub reads a key");
        char text[16];
        std::snprintf(text, sizeof text, "key %04X", word);
        Line(text);
      }
    } else if (action == "cd") {
      Line("cd " + next + " -> " + std::to_string(pc::dos::ChangeDirectory(next)));
      ++i;
    } else if (action == "drive") {
      pc::dos::SelectDrive(static_cast<uint8_t>((next.empty() ? 'C' : next[0] & ~0x20) - 'A'));
      ++i;
    } else if (action == "check") {
      uint8_t attributes = 0;
      if (pc::dos::GetAttributes(next, attributes) == pc::dos::kOk) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X", attributes);
        Line("found " + next + " attributes " + hex);
      } else {
        Line("missing " + next);
      }
      ++i;
    } else if (action == "attrib") {
      std::string value = i + 2 < a.size() ? a[i + 2] : "0";
      auto attributes = static_cast<uint8_t>(std::strtoul(value.c_str(), nullptr, 16));
      Line("attrib " + next + " -> " + std::to_string(pc::dos::SetAttributes(next, attributes)));
      i += 2;
    } else if (action == "write") {
      pc::dos::Handle h = 0;
      size_t done = 0;
      uint16_t error = pc::dos::CreateFile(next, 0, h);
      if (error == pc::dos::kOk) {
        error = pc::dos::WriteFile(h, {reinterpret_cast<const uint8_t*>("stub\r\n"), 6}, done);
        pc::dos::CloseFile(h);
      }
      Line("write " + next + " -> " + std::to_string(error));
      ++i;
    } else if (action == "wait") {
      pc::bios::WaitUntilTick(pc::bios::ElapsedTicks() + std::atoi(next.c_str()) * 1193180 / 65536);
      ++i;
    } else if (action == "memory") {
      Line("largest " + std::to_string(pc::dos::LargestFreeBlock()));
    } else if (action == "type") {
      auto type = static_cast<pc::dos::TerminationType>(std::atoi(next.c_str()));
      pc::dos::ReportTerminationType(type);
      ++i;
    } else if (action == "sigint") {
      ::raise(SIGINT);
    } else if (action == "kill") {
      ::raise(SIGTERM);
    } else if (action.rfind("/e:", 0) == 0) {
      Line("shell " + action + " PROMPT=" + pc::dos::ProgramEnvironmentValue("PROMPT").value_or(""));
    } else if (action == "/c") {
    } else if (action == "exit") {
      return std::atoi(next.c_str());
    } else {
      Line("unknown action " + action);
      return 99;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return pc::RunDosProgram(argc, argv, StubMain); }
