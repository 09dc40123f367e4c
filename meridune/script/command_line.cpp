/*
 * Turns the words of the command line into settings that later start-up steps read.
 * ParseCommandLine walks the words once, gives switches to ParseSwitch, handles ON DRIVE and SPEAK
 * together with the words they take, and treats what remains as a library or script name. Problems
 * do not stop the parsing; they are noted in StartupWords. PlaceScriptName and
 * FillCommandLineSlots use the container path, which a DP switch can set, so they belong after
 * ParseCommandLine.
 */
#include "meridune/script/command_line.h"

#include "meridune/script/run_settings.h"
#include "meridune/common/script_text.h"

namespace meridune {

StartupWordsRecord StartupWords;

namespace {

// A field that cannot hold the word keeps its old value; the word is remembered for the refusal.
void SetField(std::string& field, std::string value, std::size_t limit, std::string_view word) {
  if (value.size() > limit) {
    if (StartupWords.TooLongWord.empty()) StartupWords.TooLongWord = std::string(word);
    return;
  }
  field = std::move(value);
}

void ParseSwitch(std::string_view word) {
  RunSettingsRecord& s = RunSettings;
  if (word.size() < 2) return;
  switch (AsciiUpper(word[1])) {
    case '?':
    case 'H': s.InfoRequests |= kUsageRequested | kVersionRequested; break;
    case 'V': s.InfoRequests |= kVersionRequested; break;
    case 'C': s.ScriptVideoLocked = 1; s.DirectVideo = 0; break;
    case 'M': s.ForceMonochrome = 1; break;
    case 'Q': s.DiagnosticRun = 1; break;
    case 'X': s.QueueFromCommandLine = 1; break;
    case 'D':
      if (word.size() >= 3 && AsciiUpper(word[2]) == 'G' && word.size() >= 4) {
        if (word[3] == '1') s.DebugFlags |= kTraceStartUp;
        if (word[3] == '2') {
          // The flag is raised even when the name is too long for its field. In "/DG2C:\RUN.LOG"
          // the name starts at character 4 and keeps its case.
          s.DebugFlags |= kStatementLog;
          SetField(s.StatementLogName, std::string(word.substr(4)), kPathFieldLimit, word);
        }
        if (word[3] == '3') s.DebugFlags |= kFreeMemoryLine;
      } else if (word.size() >= 3 && AsciiUpper(word[2]) == 'P') {
        s.InfoRequests |= kContainerPathGiven;
        SetField(s.ContainerPath, std::string(word.substr(3)), kContainerPathLimit, word);
      }
      break;
    default: break;  // unknown switches are ignored
  }
}

}  // namespace

void ParseCommandLine(std::span<const std::string> words) {
  RunSettingsRecord& s = RunSettings;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string_view word = words[i];
    if (!word.empty() && (word[0] == '-' || word[0] == '/')) {
      ParseSwitch(word);
      continue;
    }
    if (EqualsNoCase(word, "ON") && i + 1 < words.size() && EqualsNoCase(words[i + 1], "DRIVE")) {
      if (i + 2 < words.size() && !words[i + 2].empty() && IsAsciiLetter(words[i + 2][0])) {
        s.InstallationDrive = AsciiUpper(words[i + 2][0]);
        s.InstallationDriveForced = 1;
        // Together with the loop's own step this passes ON, DRIVE and the drive word.
        i += 2;
      } else {
        // Also at the end of the line: a drive that is no letter, named by an empty text.
        StartupWords.OnDriveInvalid = true;
        StartupWords.OnDriveWord = i + 2 < words.size() ? words[i + 2].substr(0, 1) : std::string();
        i += 3;
      }
      continue;
    }
    if (EqualsNoCase(word, "SPEAK")) {
      if (i + 1 >= words.size()) break;  // nothing to speak: ignored
      std::string name = words[i + 1];
      // The length test comes first because size() - 4 would wrap round for a shorter name.
      // "FRENCH" becomes "FRENCH.LRM".
      if (name.size() < 4 || !EqualsNoCase(std::string_view(name).substr(name.size() - 4), ".LRM"))
        name += ".LRM";
      s.InfoRequests |= kLanguageModuleNamed;
      SetField(s.LanguageModuleName, name, kPathFieldLimit, words[i + 1]);
      ++i;
      continue;
    }
    std::string upper = AsciiUpperCased(word);
    // The extension may stand anywhere in the word. Of several library or script names, the last
    // one that fits its field wins.
    if (upper.find(".PVL") != std::string::npos || upper.find(".001") != std::string::npos) {
      SetField(s.LibraryPath, upper, kPathFieldLimit, word);
      s.LibraryNamed = 1;
    } else {
      SetField(s.ScriptFileName, upper, kPathFieldLimit, word);
    }
  }
}

bool PlaceScriptName() {
  RunSettingsRecord& s = RunSettings;
  if (s.ScriptFileName.empty() || (s.ScriptFileName.size() >= 2 && s.ScriptFileName[1] == ':'))
    return true;
  std::size_t slash = s.ContainerPath.rfind('\\');
  if (slash == std::string::npos) return true;
  // With the container C:\SETUP\A.EXE, the name RUN.SCR becomes C:\SETUP\RUN.SCR; the cut keeps
  // the backslash.
  std::string placed = s.ContainerPath.substr(0, slash + 1) + s.ScriptFileName;
  if (placed.size() > kPathFieldLimit) {
    StartupWords.TooLongWord = placed;
    return false;
  }
  s.ScriptFileName = placed;
  return true;
}

std::string ProgramNameOf(std::string_view path) {
  std::size_t cut = path.find_last_of("\\:");
  std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  // Cutting at the first '.' turns C:\TOOLS\SETUP.V2.EXE into SETUP; a name without one is kept
  // whole.
  return AsciiUpperCased(name.substr(0, name.find('.')));
}

void FillCommandLineSlots(std::span<const std::string> words) {
  // Clearing first leaves the slots beyond the last word empty instead of holding earlier text.
  for (std::string& slot : CommandLineSlots) slot.clear();
  CommandLineSlots[0] = RunSettings.ContainerPath.substr(0, CommandLineSlotLimit);
  // Words are copied as typed, switches included, so word 0 goes to slot 1 and the ninth word to
  // slot 9.
  for (std::size_t i = 0; i < words.size() && i < 9; ++i)
    CommandLineSlots[i + 1] = words[i].substr(0, CommandLineSlotLimit);
}

}  // namespace meridune
