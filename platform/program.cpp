/*
 * Runs one DOS program's main function between the set-up and the closing down of its
 * surroundings. RunDosProgram answers bad options, version and help before any machine exists,
 * then sets up the machine, installs ChangeMachineDisk as the disk change handler and starts the
 * front end. The program ends by returning or by a thrown ProgramEnd, and both ways lead through
 * the same closing steps, which save the machine state when the environment names a file for it.
 */
#include "platform/program.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/bios/clock.h"
#include "platform/dos/dos.h"
#include "platform/dos/keyboard_bridge.h"
#include "platform/dos/environment.h"
#include "platform/front/disk_change.h"
#include "platform/front/front_end.h"
#include "platform/machine/machine.h"
#include "platform/program_options.h"

namespace pc {

// Does not return: the exception unwinds the program's stack, and RunDosProgram catches it and
// takes the exit code from it.
void EndProgram(int exitCode) { throw ProgramEnd{exitCode}; }
void AbortProgram(int exitCode) { throw ProgramEnd{exitCode, true}; }

std::string ChangeMachineDisk(const front::DiskChange& change) {
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(change.drive)));
  std::string drive = std::string(1, letter) + ":";
  // The range is tested first; otherwise the subtraction could index outside the drives.
  if (letter < 'A' || letter > 'Z' || !pc::machine::Machine().drives[letter - 'A']) {
    return "there is no drive " + drive;
  }
  const auto& d = *pc::machine::Machine().drives[letter - 'A'];
  if (!pc::machine::IsRemovableKind(d.kind) || d.unitOf) {
    return d.unitOf ? "drive " + drive + " is another letter of drive " + std::string(1, d.unitOf) + ":"
                    : "drive " + drive + " is not removable";
  }
  // The change counts disks from 1, InsertDisk from 0: disk 2 goes in as index 1.
  if (!pc::machine::InsertDisk(letter, change.disk - 1)) {
    return "drive " + drive + " has no disk " + std::to_string(change.disk);
  }
  return "";
}

int RunDosProgram(int argc, char** argv, const DosMain& dosMain, const ProgramHelp& help) {
  std::string name = ProgramNameOf(argc > 0 ? argv[0] : nullptr);
  HostOptions options;
  std::string error;
  if (!ParseHostOptions(argc, argv, options, error)) {
    std::fputs(RefusalText(name, kHostOperands, error).c_str(), stderr);
    return kHostOptionExitCode;
  }
  if (options.request == OptionsOutcome::kVersion) {
    std::fputs(VersionText(name).c_str(), stdout);
    return 0;
  }
  if (options.request == OptionsOutcome::kHelp) {
    std::string text = UsageText(name, kHostOperands, HostOptionSpecs());
    std::string intro;
    if (!help.summary.empty()) intro += std::string(help.summary) + "\n";
    if (!help.dosLine.empty()) intro += "DOS command line: DOS-PATH " + std::string(help.dosLine) + "\n";
    // Lands between the two newlines after the usage line, so the intro follows that line directly
    // and the blank line still stands before the options.
    text.insert(text.find("\n\n") + 1, intro.empty() ? "" : intro);
    std::fputs(text.c_str(), stdout);
    std::fputs(kHostHelpTail.data(), stdout);
    return 0;
  }
  options.front.programName = name;
  if (auto raw = dos::ReceivedCommandTail()) {
    options.front.consoleToParent = true;
    // A child gets its tail exactly as the parent passed it, blanks and all.
    DosCommandLine& line = options.commandLine;
    line.tail = *raw;
    // Only argv[0] is kept; words taken from the host command line give way to those of the
    // parent's tail.
    line.argv.resize(1);
    for (auto& w : SplitCommandTail(line.tail)) line.argv.push_back(std::move(w));
  }
  const char* statePath = std::getenv(pc::machine::kStateVariable);
  if (!SetUpMachine(options, statePath ? statePath : "", error)) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return kMachineExitCode;
  }
  front::SetDiskChangeHandler(ChangeMachineDisk);
  int code = 0;
  try {
    front::StartFrontEnd(options.front);  // it may end the run itself
    // A child's keyboard is its parent's, scripted keys included, unless it has a script of its own.
    if (options.front.keyScript.empty()) dos::UseParentKeyboard();
    code = dosMain(options.commandLine);
  } catch (const ProgramEnd& end) {
    code = end.exitCode;
  }
  front::StopFrontEnd();
  front::SetDiskChangeHandler({});
  dos::EndDosProgram();
  if (statePath && *statePath) bios::HandClockOver();
  // A failed save is reported, but the exit code stays the program's own.
  if (statePath && *statePath && !pc::machine::SaveMachineState(statePath, error)) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
  }
  // Only the low byte goes back to the host: 256 becomes 0 and -1 becomes 255.
  return code & 0xFF;
}

}  // namespace pc
