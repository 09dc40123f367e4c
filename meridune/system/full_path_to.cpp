/*
 * Turns a FullPathTo expression into a path, or into empty text when nothing is found. The text is
 * expanded, its blanks collapsed and its letters upper-cased first, because the option words are
 * searched for as exact capitals. TakeOptions then cuts those words out, and what remains is the
 * file name. FindFullPath tries one place after another and the first hit ends the search; the
 * drive search comes last and needs an option that asks for it.
 */
#include "meridune/system/full_path_to.h"

#include <algorithm>

#include "meridune/machine/directory_tests.h"
#include "meridune/machine/machine_queries.h"
#include "meridune/screen/drive_search.h"
#include "meridune/script/conditions.h"
#include "meridune/script/country_case.h"
#include "meridune/script/in_text_functions.h"
#include "meridune/script/script_reader.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"
#include "platform/dos/dos.h"

namespace meridune {
namespace {

constexpr std::string_view kFullPathTo = "FULLPATHTO ";

struct FullPathOptions {
  bool PathOnly = false;
  bool Quiet = false;
  bool DriveSearch = false;
  std::string OriginDrive;  // empty: all fixed drives
};

bool TakeWord(std::string& text, std::string_view word) {
  std::size_t at = text.find(word);
  if (at == std::string::npos) return false;
  text.erase(at, word.size());
  return true;
}

// "ORIGIN=" or "ORIGIN =", then the drive word; all of it is taken out of the text.
bool TakeOrigin(std::string& text, std::string& drive) {
  // An ORIGIN without an equals sign is stepped over, so in "ORIGIN.TXT ORIGIN=D" the first stays
  // as the file name and the second gives drive "D".
  for (std::size_t at = text.find("ORIGIN"); at != std::string::npos; at = text.find("ORIGIN", at + 1)) {
    std::size_t p = at + 6;
    if (p < text.size() && text[p] == ' ') ++p;
    if (p >= text.size() || text[p] != '=') continue;
    p = SkipBlanks(text, p + 1);
    std::size_t end = SkipWord(text, p);
    drive = text.substr(p, end - p);
    text.erase(at, end - at);
    return true;
  }
  return false;
}

FullPathOptions TakeOptions(std::string& text) {
  FullPathOptions o;
  o.PathOnly = TakeWord(text, "PATHONLY");
  o.Quiet = TakeWord(text, "QUIETLY");
  o.DriveSearch = TakeOrigin(text, o.OriginDrive);
  // Tested after ORIGIN, so SEARCH ALLFIXED wins when both are written: the drive is emptied
  // again.
  if (TakeWord(text, "SEARCH ALLFIXED")) {
    o.DriveSearch = true;
    o.OriginDrive.clear();
  }
  return o;
}

std::string InDirectory(std::string directory, std::string_view name) {
  if (directory.empty() || directory.back() != '\\') directory += '\\';
  return directory + std::string(name);
}

// A path that the work buffer cannot hold is passed over rather than cut: cut, it would name
// another file.
bool Found(const std::string& path) { return path.size() <= FullPathLimit && CheckFileExists(path) == 1; }

std::string CurrentDirectory() {
  std::string directory;
  pc::dos::GetCurrentDirectory(0, directory);
  return std::string(1, static_cast<char>('A' + pc::dos::GetCurrentDrive())) + ":\\" + directory;
}

std::string FindAlongPath(std::string_view name) {
  std::string path;
  GetProgramEnvironmentValue("PATH=", path);
  // The last piece sets from to size + 1, which ends the loop. "C:\DOS;;D:\T" gives pieces at 0, 7
  // and 8; the one at 7 is empty and skipped.
  for (std::size_t from = 0; from <= path.size();) {
    std::size_t end = std::min(path.find(';', from), path.size());
    std::string directory = path.substr(from, end - from);
    from = end + 1;
    if (directory.empty()) continue;
    UpperCaseString(directory);
    std::string candidate = InDirectory(directory, name);
    if (Found(candidate)) return candidate;
  }
  return "";
}

std::string FindFullPath(const std::string& name, const FullPathOptions& o) {
  if (name.empty()) return "";
  if (!o.PathOnly) {
    std::string here = InDirectory(CurrentDirectory(), name);
    if (Found(here)) return here;
    if (!ScriptSources.ContainerDirectory.empty()) {
      // Joined as it stands, unlike the other places, so this directory must bring its own closing
      // backslash.
      std::string beside = ScriptSources.ContainerDirectory + name;
      if (Found(beside)) return beside;
    }
  }
  std::string along = FindAlongPath(name);
  if (!along.empty() || o.PathOnly || !o.DriveSearch) return along;
  std::string directory = name;
  SearchDrivesForFile(directory, o.OriginDrive, o.Quiet);
  return directory.size() <= FullPathLimit ? directory : "";
}

}  // namespace

void EvaluateFullPathTo(std::string& text) {
  std::string work = text;
  ExpandText(work);
  CollapseBlanks(work);
  UpperCaseString(work);
  // "FullPathTo" with nothing after it collapses to the bare name: there is no file name to drop to.
  if (work.size() <= kFullPathTo.size()) {
    text.clear();
    return;
  }
  work.erase(0, kFullPathTo.size());
  FullPathOptions options = TakeOptions(work);
  // Blanks go only now: until here they mark the end of the ORIGIN drive word and stand inside
  // "SEARCH ALLFIXED".
  std::erase(work, ' ');
  text = FindFullPath(work, options);
}

}  // namespace meridune
