/*
 * Turns a TOML machine file or a --drive word into configuration, and publishes a configuration as
 * the settings table. Reading a file walks its sections in written order; a reader object checks
 * values, remembers the line of the current key and leaves a message that the caller prefixes with
 * path and line. Parsed values go into typed fields, and their text is kept for raw lookup. Checks
 * that involve several drives wait until the whole file is read. A drive word yields one drive,
 * with relative folders taken from the current directory rather than from the file's folder.
 */
#include "platform/machine/machine_file.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <toml++/toml.h>

#include "platform/dos/country.h"
#include "platform/machine/machine_keys.h"
#include "platform/machine/settings.h"

namespace pc::machine {
namespace {

namespace fs = std::filesystem;

// Indexed by DriveKind: ParseDriveKind casts the position found here to the enum and DriveKindName
// goes the other way, so the order must match the enumerators. A kind added to the enum needs its
// word at the same place here.
constexpr std::array<std::string_view, 8> kKindNames = {
    "floppy", "fixed", "ram", "bernoulli", "cdrom", "network", "subst", "noioctl"};

// The kind words of a drive, for messages; --drive takes the media word "removable" as well.
std::string KindWords(bool withRemovable) {
  std::string out;
  for (std::string_view k : kKindNames) out += (out.empty() ? "" : ", ") + std::string(k);
  if (withRemovable) out += ", removable";
  return out;
}

struct FormatName {
  std::string_view name;
  FloppyFormat format;
  uint64_t bytes;
};
// The names are what the format key accepts, in either case. The megabyte names count 1000 * 1024
// bytes: 1.44M is 1440 * 1024 = 1474560.
constexpr std::array<FormatName, 4> kFormats = {{{"360K", FloppyFormat::k360K, 368640},
                                                 {"720K", FloppyFormat::k720K, 737280},
                                                 {"1.2M", FloppyFormat::k1200K, 1228800},
                                                 {"1.44M", FloppyFormat::k1440K, 1474560}}};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Takes c, C, c: or C: and returns the upper-case letter; an empty or longer text gives nullopt.
// Callers subtract 'A' from the result to index the 26 drives.
std::optional<char> DriveLetter(std::string_view s) {
  if (s.size() == 2 && s[1] == ':') s = s.substr(0, 1);
  if (s.size() != 1 || !std::isalpha(static_cast<unsigned char>(s[0]))) return std::nullopt;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
}

// Works on the text alone, without touching the disk: base /pc/conf and dir ../disks/c give
// /pc/disks/c, and symbolic links are not followed. An absolute dir ignores the base.
std::string Absolute(const fs::path& base, std::string_view dir) {
  fs::path p(dir);
  if (p.is_relative()) p = base / p;
  return p.lexically_normal().string();
}

// The text of a value as Setting() hands it out: strings bare, everything else as TOML writes it.
std::string ValueText(const toml::node& node) {
  if (auto s = node.value<std::string>()) return *s;
  if (auto b = node.value_exact<bool>()) return *b ? "true" : "false";
  if (auto i = node.value_exact<int64_t>()) return std::to_string(*i);
  std::ostringstream out;
  if (auto* a = node.as_array()) {
    out << *a;
  } else if (auto* t = node.as_table()) {
    out << *t;
  } else if (auto f = node.value_exact<double>()) {
    out << *f;
  } else {
    out << node.source().begin;
  }
  return out.str();
}

// Keys of a table in the order the file wrote them (toml++ keeps them sorted).
std::vector<std::pair<std::string, const toml::node*>> InFileOrder(const toml::table& table) {
  // The pointers refer to nodes inside the table, so the list must not outlive it.
  std::vector<std::pair<std::string, const toml::node*>> out;
  for (const auto& [k, v] : table) out.emplace_back(std::string(k.str()), &v);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    const auto& sa = a.second->source().begin;
    const auto& sb = b.second->source().begin;
    return sa.line != sb.line ? sa.line < sb.line : sa.column < sb.column;
  });
  return out;
}

// Checks the values of one file. Its methods return false after leaving a message in `error`; the
// message carries no line number, so At must have been called on the node first for the caller to
// report the right line. `base` has to be set before a drive is read, because relative disk
// folders are resolved against it.
struct Reader {
  fs::path base;
  std::string error;
  int line = 0;  // of the key being read, for the message
  // Zero means the file did not write the key; the check after the last section then leaves the
  // default letter alone.
  int bootDriveLine = 0, currentDriveLine = 0;

  void At(const toml::node& n) { line = static_cast<int>(n.source().begin.line); }

  bool Fail(std::string_view where, std::string_view what) {
    error = std::string(where) + ": " + std::string(what);
    return false;
  }

  bool Text(const toml::node& n, std::string_view where, std::string& out) {
    if (auto s = n.value_exact<std::string>()) {
      out = *s;
      return true;
    }
    return Fail(where, "expected a text in quotes");
  }

  // A key of the known-keys table: checked, and its text for Setting().
  bool Known(const toml::node& n, const KnownKey& k, std::string_view where, std::string& text) {
    text.clear();
    if (!ValueFits(n, k.value, text)) return Fail(where, "expected " + KeyValueWanted(k.value));
    // ValueFits can supply a text of its own; only when it leaves none is the value's plain text
    // taken.
    if (text.empty()) text = ValueText(n);
    return true;
  }

  // Every key of a section from the known-keys table.
  bool KnownSection(std::string_view section, const toml::table& t, std::vector<RawSetting>& settings) {
    for (const auto& [key, v] : InFileOrder(t)) {
      At(*v);
      std::string where = "[" + std::string(section) + "] " + key;
      const KnownKey* k = FindKnownKey(section, key);
      if (!k) return Fail(where, UnknownKeyText(section, key));
      std::string text;
      if (!Known(*v, *k, where, text)) return false;
      settings.push_back({std::string(section), key, text});
    }
    return true;
  }

  bool Flag(const toml::node& n, std::string_view where, bool& out) {
    if (auto b = n.value_exact<bool>()) {
      out = *b;
      return true;
    }
    return Fail(where, "expected true or false");
  }

  // Takes a non-negative integer or a quoted size, so 1474560 and "1440K" give the same number.
  // The exact lookup refuses true and 2.0 instead of converting them, and a negative number falls
  // through to the error message.
  bool Count(const toml::node& n, std::string_view where, uint64_t& out) {
    if (auto i = n.value_exact<int64_t>(); i && *i >= 0) {
      out = static_cast<uint64_t>(*i);
      return true;
    }
    if (auto s = n.value<std::string>()) {
      if (auto v = ParseByteCount(*s)) {
        out = *v;
        return true;
      }
    }
    return Fail(where, "expected a byte count such as 1474560, 720K or 40M");
  }

  // Accepts a quoted text or a TOML float and brings both to digits around a dot. A bare 3.3 is
  // printed with two decimals as 3.30, giving major 3 and minor 30; the text "3.3" has one minor
  // digit, which is multiplied by ten to the same 30. The text "5" has no dot and counts as 5.0.
  bool Version(const toml::node& n, DosConfig& dos) {
    std::string text;
    constexpr std::string_view kWanted =
        "expected \"major.minor\" such as \"3.30\" or \"5.00\": DOS 2.00 to 8.00, or 10.00 to 20.99 "
        "for an OS/2 compatibility box";
    if (n.is_integer()) return Fail("[dos] version", kWanted);
    if (auto f = n.value_exact<double>()) {
      std::ostringstream out;
      out.precision(2);
      out << std::fixed << *f;
      text = out.str();
    } else if (!Text(n, "[dos] version", text)) {
      return false;
    }
    auto dot = text.find('.');
    std::string_view major = std::string_view(text).substr(0, dot);
    std::string_view minor = dot == std::string::npos ? "0" : std::string_view(text).substr(dot + 1);
    unsigned ma = 0, mi = 0;
    auto r1 = std::from_chars(major.data(), major.data() + major.size(), ma);
    auto r2 = std::from_chars(minor.data(), minor.data() + minor.size(), mi);
    // from_chars stops at the first character that is not a digit, so comparing its end with the
    // text's end rejects 3.3a or 3.3.1. More than two minor digits are refused as well.
    if (major.empty() || minor.empty() || r1.ptr != major.data() + major.size() ||
        r2.ptr != minor.data() + minor.size() || minor.size() > 2) {
      return Fail("[dos] version", kWanted);
    }
    // DOS went from 2 to 8; an OS/2 box reports its own major version times ten.
    bool realDos = ma >= 2 && ma <= 8 && (ma < 8 || mi == 0);
    bool os2 = ma >= 10 && ma <= 20;
    if (!realDos && !os2) return Fail("[dos] version", kWanted);
    dos.major = static_cast<uint8_t>(ma);
    dos.minor = static_cast<uint8_t>(minor.size() == 1 ? mi * 10 : mi);  // "3.1" is 3.10
    return true;
  }

  bool Letter(const toml::node& n, std::string_view where, char& out) {
    std::string s;
    if (!Text(n, where, s)) return false;
    auto l = DriveLetter(s);
    if (!l) return Fail(where, "expected a drive letter");
    out = *l;
    return true;
  }

  bool Dos(const toml::table& t, DosConfig& dos, std::vector<RawSetting>& settings) {
    for (const auto& [key, node] : InFileOrder(t)) {
      const toml::node& v = *node;
      At(v);
      std::string where = "[dos] " + key;
      uint64_t n = 0;
      bool ok = true;
      if (key == "version") {
        ok = Version(v, dos);
      } else if (key == "boot_drive") {
        ok = Letter(v, where, dos.bootDrive);
        // Kept because the drives may come later in the file; whether this letter exists is tested
        // after the last section.
        bootDriveLine = line;
      } else if (key == "current_drive") {
        ok = Letter(v, where, dos.currentDrive);
        currentDriveLine = line;
      } else if (key == "lastdrive") {
        ok = Letter(v, where, dos.lastDrive);
      } else if (key == "country") {
        // The range is tested before the cast to 16 bits, where 65537 would turn into country 1. A
        // code page of 0 from the country table means there is no data, and then the number is
        // refused.
        ok = Count(v, where, n) && (n <= 0xFFFF || Fail(where, "out of range")) &&
             (pc::dos::CountryCodePage(static_cast<uint16_t>(n)) != 0 ||
              Fail(where, "DOS has no data for country " + std::to_string(n)));
        dos.country = static_cast<uint16_t>(n);
      } else if (key == "files") {
        ok = Count(v, where, n) && ((n >= 8 && n <= 255) || Fail(where, "expected 8 to 255"));
        dos.files = static_cast<uint16_t>(n);
      } else if (const KnownKey* k = FindKnownKey("dos", key)) {
        std::string text;
        ok = Known(v, *k, where, text);
        settings.push_back({"dos", key, text});
        continue;
      } else {
        ok = Fail(where, UnknownKeyText("dos", key));
      }
      if (!ok) return false;
      settings.push_back({"dos", key, ValueText(v)});
    }
    return true;
  }

  // A disk is written as a plain folder name or as a table with a root and optional label and
  // write protection. Either way the folder must already exist, so a misspelt path is reported on
  // reading the file and not when a program first uses the drive.
  bool Disk(const toml::node& n, std::string_view where, DiskConfig& disk) {
    if (auto s = n.value<std::string>()) {
      disk.root = Absolute(base, *s);
    } else if (auto* t = n.as_table()) {
      std::string root;
      if (!(*t)["root"] || !Text(*(*t)["root"].node(), where, root)) {
        return Fail(where, "a disk needs a root");
      }
      disk.root = Absolute(base, root);
      if (auto* wp = (*t)["write_protected"].node()) {
        if (!Flag(*wp, where, disk.writeProtected)) return false;
      }
      if (auto* l = (*t)["label"].node()) {
        if (!Text(*l, where, disk.label)) return false;
        if (disk.label.size() > 11) return Fail(where, "a volume label has at most 11 characters");
      }
    } else {
      return Fail(where, "a disk is a folder name or { root = ..., label = ..., write_protected = ... }");
    }
    std::error_code ec;
    if (!fs::is_directory(disk.root, ec)) return Fail(where, "no folder " + disk.root);
    return true;
  }

  bool Paths(const toml::node& n, std::string_view where, std::vector<std::string>& out) {
    if (auto s = n.value<std::string>()) {
      out.push_back(*s);
      return true;
    }
    auto* a = n.as_array();
    if (!a) return Fail(where, "expected a list of DOS paths");
    for (const auto& e : *a) {
      std::string s;
      if (!Text(e, where, s)) return false;
      out.push_back(s);
    }
    return true;
  }

  bool FailCode(const toml::node& n, std::string_view where, uint8_t& code) {
    std::string s;
    if (!Text(n, where, s)) return false;
    static constexpr std::array<std::pair<std::string_view, uint8_t>, 6> kCodes = {
        {{"general", 0x0C}, {"crc", 0x04}, {"sector", 0x08}, {"seek", 0x06},
         {"read", 0x0B}, {"write", 0x0A}}};
    for (const auto& [name, c] : kCodes) {
      if (Lower(s) == name) {
        code = c;
        return true;
      }
    }
    return Fail(where, "expected general, crc, sector, seek, read or write");
  }

  // Reads the keys in written order, then settles what depends on several of them. The disks, the
  // starting disk and the drive-wide write protection stay in locals until the loop ends, because
  // their keys may come in any order and the defaults for kind and format need to know what was
  // given.
  bool Drive(char letter, const toml::table& t, DriveConfig& d) {
    std::string where = std::string("[drive.") + letter + "]";
    bool kindGiven = false;
    std::vector<DiskConfig> disks;
    std::optional<int> inserted;
    bool writeProtected = false;
    for (const auto& [key, node] : InFileOrder(t)) {
      const toml::node& v = *node;
      At(v);
      std::string at = where + " " + key;
      std::string s;
      uint64_t n = 0;
      bool ok = true;
      if (key == "kind") {
        ok = Text(v, at, s);
        auto kind = ParseDriveKind(s);
        if (ok && !kind) ok = Fail(at, "unknown drive kind " + s + "; the kinds are " + KindWords(false));
        if (ok) d.kind = *kind, kindGiven = true;
      } else if (key == "media") {
        ok = Text(v, at, s);
        // media is only a hint for the kind: it is ignored after a kind key, and a kind key that
        // follows overwrites it, so kind wins in either order.
        if (ok && Lower(s) == "removable" && !kindGiven) d.kind = DriveKind::kFloppy;
        else if (ok && Lower(s) == "fixed" && !kindGiven) d.kind = DriveKind::kFixed;
        else if (ok && Lower(s) != "removable" && Lower(s) != "fixed")
          ok = Fail(at, "expected removable or fixed");
      } else if (key == "root") {
        DiskConfig disk;
        ok = Disk(v, at, disk);
        // root becomes the first disk even when it is written after disks: disks = ["x", "y"]
        // followed by root = "z" gives z, x, y, and disk = 1 means z.
        disks.insert(disks.begin(), disk);
      } else if (key == "disks") {
        auto* a = v.as_array();
        if (!a) ok = Fail(at, "expected a list of folders");
        for (size_t i = 0; ok && a && i < a->size(); ++i) {
          DiskConfig disk;
          ok = Disk(*a->get(i), at, disk);
          disks.push_back(disk);
        }
      } else if (key == "disk") {  // which disk is in the drive at start: 1 = the first, 0 none
        ok = Count(v, at, n);
        inserted = static_cast<int>(n) - 1;
      } else if (key == "format") {
        ok = Text(v, at, s);
        auto f = std::find_if(kFormats.begin(), kFormats.end(),
                              [&](const FormatName& x) { return Lower(x.name) == Lower(s); });
        if (ok && f == kFormats.end()) ok = Fail(at, "expected 360K, 720K, 1.2M or 1.44M");
        if (ok) d.format = f->format;
      } else if (key == "total") {
        ok = Count(v, at, n);
        d.totalBytes = n;
      } else if (key == "free") {
        if (auto str = v.value<std::string>(); str && Lower(*str) == "track") {
          d.freeBytes.reset();
        } else {
          ok = Count(v, at, n);
          d.freeBytes = n;
        }
      } else if (key == "label") {
        ok = Text(v, at, d.label);
        if (ok && d.label.size() > 11) ok = Fail(at, "a volume label has at most 11 characters");
      } else if (key == "write_protected") {
        ok = Flag(v, at, writeProtected);
      } else if (key == "not_ready") {
        ok = Flag(v, at, d.faults.notReady);
      } else if (key == "ready_after") {
        ok = Count(v, at, n);
        // Limited before narrowing: 4294967296 cast straight to 32 bits would be 0, while here it
        // becomes 1000000.
        d.faults.readyAfter = static_cast<uint32_t>(std::min<uint64_t>(n, 1000000));
      } else if (key == "full_after") {
        ok = Count(v, at, n);
        d.faults.fullAfter = n;
      } else if (key == "fail_read") {
        ok = Paths(v, at, d.faults.failRead);
      } else if (key == "fail_write") {
        ok = Paths(v, at, d.faults.failWrite);
      } else if (key == "fail_code") {
        ok = FailCode(v, at, d.faults.failCode);
      } else if (key == "unit_of") {
        ok = Letter(v, at, d.unitOf);
        if (ok && d.unitOf == letter) ok = Fail(at, "a drive cannot be a second letter of itself");
      } else if (key == "subst") {
        char target = 0;
        ok = Letter(v, at, target);
        d.substOf = std::string(1, target);
      } else {
        ok = Fail(at, UnknownKeyText("drive", key));
      }
      if (!ok) return false;
    }
    if (!kindGiven && disks.size() > 1) d.kind = DriveKind::kFloppy;
    if (!kindGiven && t.find("media") == t.end() && (letter == 'A' || letter == 'B')) {
      d.kind = DriveKind::kFloppy;
    }
    if (d.kind == DriveKind::kFloppy && d.format == FloppyFormat::kNone) {
      d.format = FloppyFormat::k1440K;
    }
    // A second letter has no disks of its own, so it is made a floppy drive before the test below,
    // which would demand a root from a fixed one.
    if (d.unitOf) {
      if (!disks.empty()) return Fail(where, "a second letter of another drive has no disks");
      d.kind = DriveKind::kFloppy;
    }
    if (disks.empty() && !IsRemovableKind(d.kind)) return Fail(where, "a fixed drive needs a root");
    if (disks.size() > 1 && !IsRemovableKind(d.kind)) {
      return Fail(where, "only a removable drive holds several disks");
    }
    // The drive's protection adds to that of its disks: a disk protected by itself stays so when
    // the drive says false.
    for (auto& disk : disks) disk.writeProtected = disk.writeProtected || writeProtected;
    d.disks = std::move(disks);
    // By now the index counts from 0, with -1 for no disk: with two disks, disk = 2 gives 1 and
    // passes, while disk = 3 gives 2 and is refused.
    if (inserted && (*inserted < -1 || *inserted >= static_cast<int>(d.disks.size()))) {
      return Fail(where + " disk", "no such disk");
    }
    d.insertedDisk = inserted.value_or(d.disks.empty() ? -1 : 0);
    return true;
  }
};

}  // namespace

// The number is read up to its first non-digit and the rest must be exactly one unit letter or
// nothing: 720K gives 720 * 1024 = 737280, while 1.44M stops at the dot and is refused.
std::optional<uint64_t> ParseByteCount(std::string_view text) {
  uint64_t value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr == text.data()) return std::nullopt;
  std::string_view unit(r.ptr, text.data() + text.size() - r.ptr);
  uint64_t scale = 1;
  if (unit == "K" || unit == "k") scale = 1024;
  else if (unit == "M" || unit == "m") scale = 1024 * 1024;
  else if (unit == "G" || unit == "g") scale = 1024ull * 1024 * 1024;
  else if (!unit.empty()) return std::nullopt;
  // Caps sizes at 2^40 bytes. Dividing the limit instead of multiplying the value avoids overflow:
  // for G the limit is 1024, so 1024G passes and 1025G does not.
  if (value > (uint64_t{1} << 40) / scale) return std::nullopt;
  return value * scale;
}

std::optional<DriveKind> ParseDriveKind(std::string_view name) {
  std::string n = Lower(name);
  for (size_t i = 0; i < kKindNames.size(); ++i) {
    if (kKindNames[i] == n) return static_cast<DriveKind>(i);
  }
  return std::nullopt;
}

std::string_view DriveKindName(DriveKind kind) { return kKindNames[static_cast<size_t>(kind)]; }

// Decides which drives may stand empty, hold several disks and have them changed by InsertDisk.
// The kinds not listed here, ram, network and subst among them, need exactly one root folder in
// the machine file, like a fixed drive.
bool IsRemovableKind(DriveKind kind) {
  return kind == DriveKind::kFloppy || kind == DriveKind::kBernoulli || kind == DriveKind::kCdrom;
}

// A file that cannot be opened or parsed leaves `config` untouched, but a later error leaves it
// half filled. Callers that must keep their old machine therefore pass a scratch object, as
// LoadMachineFile does.
bool ReadMachineFile(const std::string& path, MachineConfig& config, std::string& error) {
  if (std::ifstream probe(path); !probe) {
    error = path + ": cannot be read: " + std::strerror(errno);
    return false;
  }
  toml::table doc;
  try {  // the only place the TOML library can throw; its error becomes our one-line message
    doc = toml::parse_file(path);
  } catch (const toml::parse_error& e) {
    std::ostringstream out;
    out << path << ":" << e.source().begin.line << ": " << e.description();
    error = out.str();
    return false;
  }
  Reader reader;
  reader.base = fs::absolute(fs::path(path)).parent_path();
  config = MachineConfig{};
  config.file = fs::absolute(fs::path(path)).lexically_normal().string();
  config.environment.clear();

  auto fail = [&] {
    error = path + ":" + std::to_string(reader.line) + ": " + reader.error;
    return false;
  };
  auto textSection = [&](const std::string& section, const toml::table& t,
                         std::vector<std::pair<std::string, std::string>>& out) {
    for (const auto& [k, v] : InFileOrder(t)) {
      reader.At(*v);
      std::string value;
      if (!reader.Text(*v, "[" + section + "] " + k, value)) return false;
      out.emplace_back(k, value);
      config.settings.push_back({section, k, value});
    }
    return true;
  };
  static constexpr std::string_view kSections[] = {"dos", "environment", "hardware", "clock", "ioctl",
                                                    "drive", "programs", "program_memory"};
  for (const auto& [section, node] : InFileOrder(doc)) {
    reader.At(*node);
    const toml::table* t = node->as_table();
    if (!t) {
      reader.error = section + " is a key outside every section";
      return fail();
    }
    if (section == "dos") {
      if (!reader.Dos(*t, config.dos, config.settings)) return fail();
    } else if (section == "environment") {
      if (!textSection(section, *t, config.environment)) return fail();
    } else if (section == "programs") {
      if (!textSection(section, *t, config.programs)) return fail();
    } else if (section == "program_memory") {
      // DOS program name -> the paragraphs it needs to load.
      static constexpr KnownKey kParagraphs{"program_memory", "", KeyValue::kNumber};
      for (const auto& [k, v] : InFileOrder(*t)) {
        reader.At(*v);
        std::string value;
        if (!reader.Known(*v, kParagraphs, "[program_memory] " + k, value)) return fail();
        config.settings.push_back({section, k, value});
      }
    } else if (section == "hardware" || section == "clock") {
      if (!reader.KnownSection(section, *t, config.settings)) return fail();
    } else if (section == "ioctl") {
      // X_NNNN: the answer of drive X to IOCTL function NNNN (hexadecimal).
      for (const auto& [k, v] : InFileOrder(*t)) {
        reader.At(*v);
        // The length comes first because the tests after it index into the key. E_4409 passes: a
        // letter, an underscore and four hexadecimal digits; E_449 is too short, and E-4409 fails
        // at the second character.
        bool keyOk = k.size() == 6 && DriveLetter(k.substr(0, 1)) && k[1] == '_' &&
                     std::all_of(k.begin() + 2, k.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
        std::string value;
        if (!keyOk) {
          reader.error = "[ioctl] " + k + ": expected a key such as E_4409 (drive letter, _, IOCTL function)";
          return fail();
        }
        if (!reader.Text(*v, "[ioctl] " + k, value)) return fail();
        config.settings.push_back({section, k, value});
      }
    } else if (section == "drive") {
      for (const auto& [k, v] : InFileOrder(*t)) {
        reader.At(*v);
        auto letter = DriveLetter(k);
        const toml::table* dt = v->as_table();
        if (!letter || !dt) {
          reader.error = "[drive." + k + "] is not a drive letter section";
          return fail();
        }
        DriveConfig d;
        if (!reader.Drive(*letter, *dt, d)) return fail();
        // The letter is already upper case, so [drive.a] and [drive.A] share a slot and the one
        // written later wins.
        config.drives[*letter - 'A'] = std::move(d);
        for (const auto& [dk, dv] : InFileOrder(*dt)) {
          // Filed under the upper-case letter, the section name that FillSettings builds, so that
          // its fallback finds these keys.
          config.settings.push_back({"drive." + std::string(1, *letter), dk, ValueText(*dv)});
        }
      }
    } else {
      std::string_view near = NearestName(section, kSections);
      reader.error = "[" + section + "]: unknown section; " +
                     (near.empty() ? std::string("the sections are dos, environment, hardware, clock, ioctl, drive.X, "
                                               "programs, program_memory")
                                   : "did you mean [" + std::string(near) + "]?");
      return fail();
    }
  }
  // The DOS starts from drives the machine has.
  for (auto [letter, line, key] : {std::tuple{config.dos.bootDrive, reader.bootDriveLine, "boot_drive"},
                                   std::tuple{config.dos.currentDrive, reader.currentDriveLine, "current_drive"}}) {
    // Only a letter the file wrote is checked. A file with just an A: drive and no current_drive
    // keeps the default C and passes; FreshState then starts on A:.
    if (line == 0 || config.drives[letter - 'A']) continue;
    std::string known;
    for (int i = 0; i < 26; ++i)
      if (config.drives[i]) known += (known.empty() ? "" : ", ") + std::string(1, static_cast<char>('A' + i));
    // The reader's line still points at the last key read, so the remembered one is put back for
    // the message.
    reader.line = line;
    reader.error = std::string("[dos] ") + key + ": the machine has no drive " + letter + ":" +
                   (known.empty() ? std::string(" (it has no drives)") : " (its drives: " + known + ")");
    return fail();
  }
  // Second letters are resolved only after all drives are read, since B: may be written before the
  // A: it refers to.
  for (int i = 0; i < 26; ++i) {
    const auto& d = config.drives[i];
    if (!d || !d->unitOf) continue;
    const auto& target = config.drives[d->unitOf - 'A'];
    // The other letter must be a floppy drive with its own unit, so a chain such as C: to B: to A:
    // is refused.
    if (!target || target->kind != DriveKind::kFloppy || target->unitOf) {
      error = path + ": [drive." + std::string(1, static_cast<char>('A' + i)) +
              "] unit_of: no floppy drive " + std::string(1, d->unitOf);
      return false;
    }
  }
  return true;
}

bool ParseDriveWord(std::string_view word, char& letter, DriveConfig& drive, std::string& error) {
  auto eq = word.find('=');
  auto l = eq == std::string_view::npos ? std::nullopt : DriveLetter(word.substr(0, eq));
  if (!l) {
    error = "--drive wants X=DIR[,KIND] (KIND: " + KindWords(true) + "), not " + std::string(word);
    return false;
  }
  letter = *l;
  std::string_view rest = word.substr(eq + 1);
  std::string_view dir = rest, kindName;
  // The last comma separates the kind, so a folder name with a comma needs one more at the end:
  // D=/a,b is read as folder /a with kind b and refused, while D=/a,b, gives folder /a,b and the
  // default kind.
  if (auto comma = rest.rfind(','); comma != std::string_view::npos) {
    dir = rest.substr(0, comma);
    kindName = rest.substr(comma + 1);
  }
  drive = DriveConfig{};
  drive.kind = (letter == 'A' || letter == 'B') ? DriveKind::kFloppy : DriveKind::kFixed;
  if (!kindName.empty()) {
    // The machine file's words: a kind, or the media word "removable" (a floppy drive).
    auto kind = Lower(kindName) == "removable" ? std::optional(DriveKind::kFloppy) : ParseDriveKind(kindName);
    if (!kind) {
      error = "--drive " + std::string(word) + ": unknown drive kind " + std::string(kindName) +
              "; the kinds are " + KindWords(true);
      return false;
    }
    drive.kind = *kind;
  }
  if (drive.kind == DriveKind::kFloppy) drive.format = FloppyFormat::k1440K;
  if (dir.empty()) {
    // An empty drive leaves here with insertedDisk still 0; SetDrive changes it to -1 when it
    // finds no disks.
    if (!IsRemovableKind(drive.kind)) {
      error = "--drive " + std::string(word) + ": a fixed drive needs a folder";
      return false;
    }
    return true;  // a removable drive with no disk in it
  }
  std::string root = Absolute(fs::current_path(), dir);
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    error = "--drive " + std::string(word) + ": no folder " + root;
    return false;
  }
  drive.disks.push_back({.root = root});
  return true;
}

// Rebuilds the whole table from the configuration. The file's own texts go in first, and the
// values after them only fill gaps: a file that wrote version = "3.3" still reads as 3.3, while a
// machine built in code with minor 30 reads as 3.30.
void FillSettings(const MachineConfig& config) {
  ClearSettings();
  for (const auto& s : config.settings) OverrideSetting(s.section, s.key, s.value);
  // What the file left out still reads as the machine has it.
  auto fill = [](std::string_view section, std::string_view key, const std::string& value) {
    if (!Setting(section, key)) OverrideSetting(section, key, value);
  };
  char minor[4];
  // Two digits are needed because Version takes a single one for tens: minor 1 must read as 3.01,
  // since 3.1 means minor 10. The buffer fits the largest 8-bit minor, 255, and the terminator.
  std::snprintf(minor, sizeof minor, "%02u", config.dos.minor);
  fill("dos", "version", std::to_string(config.dos.major) + "." + minor);
  fill("dos", "boot_drive", std::string(1, config.dos.bootDrive));
  fill("dos", "current_drive", std::string(1, config.dos.currentDrive));
  fill("dos", "lastdrive", std::string(1, config.dos.lastDrive));
  fill("dos", "country", std::to_string(config.dos.country));
  for (const auto& [k, v] : config.environment) fill("environment", k, v);
  for (int i = 0; i < 26; ++i) {
    if (!config.drives[i]) continue;
    const DriveConfig& d = *config.drives[i];
    std::string section = "drive." + std::string(1, static_cast<char>('A' + i));
    fill(section, "kind", std::string(DriveKindName(d.kind)));
    if (!d.disks.empty()) fill(section, "root", d.disks[0].root);
  }
  for (const auto& [k, v] : config.programs) fill("programs", k, v);
}

}  // namespace pc::machine
