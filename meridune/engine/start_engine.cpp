/*
 * Takes a run from its command-line words to the interpreter. StartEngine parses the words,
 * settles the container path, installs the handlers and detects the hardware;
 * StartAfterExitHandler then reads the script, answers information requests, starts the windowing
 * and runs the script. RunSettings and StartupWords carry the parsed options between the steps.
 * The run ends by a pc::ProgramEnd exception, which passes through StartEngine for the exit
 * cleanup.
 */
#include "meridune/engine/start_engine.h"

#include "meridune/screen/screen_start.h"
#include "meridune/script/command_line.h"
#include "meridune/script/compiler.h"
#include "meridune/script/country_case.h"
#include "meridune/script/fatal_stop.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_reader.h"
#include "meridune/screen/critical_error.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/hardware_profile.h"
#include "platform/dos/console.h"
#include "platform/program.h"

namespace meridune {

namespace {

// The flags come from the command line, so this prints nothing useful before ParseCommandLine has
// run.
void Trace(const char* line) {
  if (RunSettings.DebugFlags & kTraceStartUp) pc::dos::ConsoleWrite(line);
}

[[noreturn]] void RefuseTooLongWord() {
  StopWithConsoleText("\nCommand-line word too long for its field (at most 79 characters): " +
                          StartupWords.TooLongWord + "\n",
                      ScriptExitCode(255));
}

// Steps from reading the script on; the exit handler is registered by then.
[[noreturn]] void StartAfterExitHandler() {
  RunSettingsRecord& s = RunSettings;
  Trace("Setting cursor off\n");
  SetCursorVisible(false);
  pc::dos::ConsoleWrite("\n" + ProgramNameOf(s.ContainerPath) + "\n");

  const bool infoOnly = (s.InfoRequests & (kUsageRequested | kVersionRequested)) != 0;
  Trace("Reading script\n");
  ReadScript(!infoOnly);
  Trace("\nCompiling script\n");
  if (!infoOnly) BindBlockKeywords();  // it compiles the script as its last step
  // With both requests the version comes first and the usage branch ends the program; with the
  // version alone it ends here.
  if (s.InfoRequests & kVersionRequested) {
    pc::dos::ConsoleWrite("\nVersion 3.10c - " + ProgramNameOf(s.ContainerPath) + "\n");
    if (!(s.InfoRequests & kUsageRequested)) pc::EndProgram(255);
  }
  if (s.InfoRequests & kUsageRequested) {
    for (const std::string& line : MessageTextLines(209)) pc::dos::ConsoleWrite("\n" + line);
    pc::dos::ConsoleWrite("\n");
    pc::EndProgram(255);
  }
  // Checked after the information requests, so those are answered even when the drive word is
  // invalid.
  if (StartupWords.OnDriveInvalid)
    StopWithConsoleText("\n" + MessageText(15, {StartupWords.OnDriveWord}) + "\n", 255);

  Trace("Initializing windowing routines\n");
  InitWindowing();
  if (s.InstallationDriveForced) {
    MarkScreenUsed();
    // The letter is a capital, so 'C' gives entry 2.
    DriveMapEntry& entry = DriveMap[s.InstallationDrive - 'A'];
    entry.DriveClass = kDrivePresent;
    std::string letter(1, s.InstallationDrive);
    bool removable = false;
    {
      // The inner block ends the attention colours as soon as the question is answered.
      PopupInAttentionColours attention;
      removable = AskYesNo(-1, -1, "NONE", MessageTextLines(56, {letter}));
    }
    entry.DriveMedia = removable ? kMediaRemovable : kMediaFixed;
  }
  Trace("Calling script interpreter\n");
  RunScript();
}

}  // namespace

void StartEngine(std::span<const std::string> words) {
  RunSettingsRecord& s = RunSettings;
  // The version is needed first, because DosBefore30 decides below how the container is found.
  DetectDosVersion();
  // An empty span is kept as it is, since subspan(1) on it would be undefined.
  std::span<const std::string> tail = words.empty() ? words : words.subspan(1);
  ParseCommandLine(tail);
  // A library path of "B:\X.PVL" makes B the drive to install from.
  if (s.QueueFromCommandLine && s.LibraryPath.size() >= 2 && s.LibraryPath[1] == ':')
    s.InstallFromDrive = s.LibraryPath[0];
  if (!(s.InfoRequests & kContainerPathGiven)) {
    if (HardwareProfile.DosBefore30()) {
      FindOwnExe();
    } else {
      s.ContainerPath = words.empty() ? std::string() : words[0];
    }
  }
  if (!StartupWords.TooLongWord.empty() || !PlaceScriptName()) RefuseTooLongWord();

  Trace("\n");
  Trace("Parsing command line arguments\n");
  FillCommandLineSlots(tail);
  Trace("Installing critical error handler\n");
  if (HardwareProfile.DosMajor < 10) InstallCriticalErrorHandler();
  Trace("Installing control-Break handler\n");
  InstallBreakHandlers();
  Trace("Getting hardware configuration\n");
  DetectHardware();
  // This ends the program outside the try block, so ExitCleanup does not run.
  if (s.DiagnosticRun) pc::EndProgram(255);
  Trace("Initializing multilingual case handler\n");
  InitCountryUpperCase();
  Trace("Registering atexit function\n");
  try {
    StartAfterExitHandler();
  } catch (const pc::ProgramEnd& end) {
    // DOS ends a program that a critical error aborts without running its exit handler.
    if (!end.abortedByDos) ExitCleanup();
    // Passed on so that the caller still learns how the program ended.
    throw;
  }
}

}  // namespace meridune
