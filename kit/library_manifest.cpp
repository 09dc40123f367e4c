/*
 * Reads a line-based description into a LibrarySpec, loading each member's bytes as its line is
 * met. ReadLibraryManifest splits off the keyword and handles the statement, and passes the
 * options of a member one by one to MemberOption, which uses the small parsers above it. A parser
 * reports only success, MemberOption turns failure into the wanted form, and the reader adds file
 * and line. Limits that concern the library as a whole are not checked here.
 */
#include "kit/library_manifest.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace kit {

namespace {

namespace fs = std::filesystem;
using namespace meridune;

// Succeeds only if the whole text is digits of the base: "12x", "-1", "0x20" and an empty text
// fail. The value may already be changed on failure, as with the 12 of "12x".
bool Number(std::string_view text, unsigned& value, int base = 10) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return ec == std::errc() && end == text.data() + text.size();
}

// Fills the slots from the left and leaves zeros behind them, so "1,2" becomes {1, 2, 0}. Zero
// marks an unused slot and is therefore refused as a number. An empty text clears all three.
bool Groups(std::string_view text, std::array<uint8_t, 3>& out) {
  out = {};
  std::size_t slot = 0;
  while (!text.empty()) {
    std::size_t comma = text.find(',');
    unsigned g = 0;
    // With three slots filled, a fourth number fails here before it could be stored past the
    // array.
    if (slot == 3 || !Number(text.substr(0, comma), g) || g == 0 || g > 255) return false;
    out[slot++] = static_cast<uint8_t>(g);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return true;
}

// "YYYY-MM-DD" and "HH:MM:SS" as DOS date and time words.
bool DosDate(std::string_view text, uint16_t& word) {
  unsigned y = 0, m = 0, d = 0;
  // The length is tested first because substr throws when its start lies beyond the end.
  if (text.size() != 10 || !Number(text.substr(0, 4), y) || !Number(text.substr(5, 2), m) ||
      !Number(text.substr(8, 2), d) || y < 1980 || y > 2107 || m < 1 || m > 12 || d < 1 || d > 31)
    return false;
  // Seven bits of years since 1980, four of month, five of day: 1996-09-01 gives 16 << 9 | 9 << 5
  // | 1 = 0x2121. The year 2107 is the last that fits.
  word = static_cast<uint16_t>((y - 1980) << 9 | m << 5 | d);
  return true;
}

bool DosTime(std::string_view text, uint16_t& word) {
  unsigned h = 0, m = 0, s = 0;
  if (text.size() != 8 || !Number(text.substr(0, 2), h) || !Number(text.substr(3, 2), m) ||
      !Number(text.substr(6, 2), s) || h > 23 || m > 59 || s > 59)
    return false;
  // Five bits hold the seconds, so they are halved and an odd second is rounded down: 10:15:36
  // gives 10 << 11 | 15 << 5 | 18 = 0x51F2.
  word = static_cast<uint16_t>(h << 11 | m << 5 | s / 2);
  return true;
}

// Sets one KEY=VALUE option of a member; an empty text when taken, else what the field wants.
std::string MemberOption(std::string_view option, LibraryMember& m) {
  std::size_t eq = option.find('=');
  if (eq == std::string_view::npos) return "expected KEY=VALUE (method, crc, attr, flags, dest, groups, requires, date, time)";
  std::string_view key = option.substr(0, eq), value = option.substr(eq + 1);
  unsigned n = 0;
  auto check = [](bool ok, const char* wants) { return ok ? std::string() : std::string(wants); };
  if (key == "method") {
    if (value == "stored") m.method = pvl::MethodStored;
    else if (value == "11") m.method = pvl::Method11;
    else if (value == "10") m.method = pvl::Method10;
    else return "expected stored, 10 or 11";
    return "";
  }
  // The member is assigned only once the value has passed its range test. The comma expression
  // ends in true so that storing a 0 does not count as failure; the next fields work the same way.
  if (key == "crc") return check(Number(value, n) && n <= 1 && ((m.crcValid = n == 1), true), "expected 0 or 1");
  if (key == "attr")
    return check(Number(value, n, 16) && n <= 0xFF && ((m.attributes = static_cast<uint8_t>(n)), true),
                 "expected a hexadecimal byte, 00 to FF");
  if (key == "flags")
    return check(Number(value, n, 16) && n <= 0xFF && ((m.defaultQueueFlags = static_cast<uint8_t>(n)), true),
                 "expected a hexadecimal byte, 00 to FF");
  if (key == "dest")
    return check(Number(value, n) && n < 0x8000 && ((m.destination = static_cast<uint16_t>(n)), true),
                 "expected a destination record number, 0 to 32767");
  if (key == "groups") return check(Groups(value, m.groups), "expected up to three group numbers 1 to 255, such as 1,2");
  if (key == "requires")
    return check(Groups(value, m.requiredGroups), "expected up to three group numbers 1 to 255, such as 1,2");
  if (key == "date") return check(DosDate(value, m.date), "expected YYYY-MM-DD, 1980-01-01 to 2107-12-31");
  if (key == "time") return check(DosTime(value, m.time), "expected HH:MM:SS");
  return "unknown field (method, crc, attr, flags, dest, groups, requires, date, time)";
}

}  // namespace

// The spec is reset first and filled as lines are read, so after a failure it holds the statements
// up to the faulty one.
bool ReadLibraryManifest(const std::string& path, LibrarySpec& spec, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read";
    return false;
  }
  const fs::path base = fs::path(path).parent_path();
  spec = LibrarySpec{};
  // A fresh spec already has one default volume, which would otherwise stand ahead of those the
  // manifest lists.
  spec.volumes.clear();
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    auto fail = [&](const std::string& why) {
      error = path + ":" + std::to_string(number) + ": " + why;
      return false;
    };
    // Lines ending in CR LF would otherwise leave the CR in names and option values.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string keyword;
    // Only a "#" that begins the first word makes a comment; later in a line it belongs to the
    // text.
    if (!(words >> keyword) || keyword[0] == '#') continue;
    std::string rest;
    // A keyword alone leaves rest empty, which the texts accept and Number refuses.
    std::getline(words >> std::ws, rest);
    unsigned n = 0;
    if (keyword == "library") spec.libraryName = rest;
    else if (keyword == "series") spec.seriesName = rest;
    else if (keyword == "directory") spec.defaultDirectory = rest;
    else if (keyword == "destination") spec.destinations.push_back(rest);
    else if (keyword == "diskid") {
      if (!Number(rest, n) || n > 255) return fail("diskid takes 0 or 1");
      spec.useDiskId = static_cast<uint8_t>(n);
    } else if (keyword == "drive-requirement") {
      if (!Number(rest, n) || n > 255) return fail("drive-requirement takes a number");
      spec.driveRequirement = static_cast<uint8_t>(n);
    } else if (keyword == "volume") {
      std::istringstream v(rest);
      LibraryVolume volume;
      std::string share;
      if (!(v >> volume.label >> share) || !Number(share, volume.share)) return fail("volume LABEL SHARE NAME");
      if (volume.label == "-") volume.label.clear();
      // The name is the remainder of the line and may hold blanks, unlike the label.
      std::getline(v >> std::ws, volume.name);
      spec.volumes.push_back(volume);
    } else if (keyword == "member") {
      std::istringstream m(rest);
      LibraryMember member;
      std::string source, option;
      if (!(m >> member.name >> source)) return fail("member NAME SOURCE [options]");
      // An absolute source path replaces the base folder when joined with it.
      std::ifstream file(base / source, std::ios::binary);
      if (!file) return fail("member " + member.name + ": cannot read " + (base / source).string());
      member.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
      // Options are split at blanks, so no value can contain one; a repeated option overrides the
      // earlier one.
      while (m >> option) {
        std::string wants = MemberOption(option, member);
        if (!wants.empty()) {
          std::string field = option.substr(0, option.find('='));
          return fail("member " + member.name + ": " + field + ": " + wants + ", not " + option);
        }
      }
      spec.members.push_back(std::move(member));
    } else {
      return fail("unknown statement " + keyword);
    }
  }
  // Without volume statements the library gets its single default volume back, since the writer
  // needs at least one.
  if (spec.volumes.empty()) spec.volumes.emplace_back();
  return true;
}

}  // namespace kit
