/*
 * Checks what a machine file says against one constant table of section, key and kind of value,
 * and words the complaint when something is wrong. FindKnownKey gives the entry whose kind
 * ValueFits then tests a TOML node against, and KeyValueWanted describes that kind for a message.
 * For a key missing from the table, UnknownKeyText has NearestName measure it against the
 * section's keys by edit distance. No state is kept between calls, so they may come in any order.
 */
#include "platform/machine/machine_keys.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/bios/clock.h"
#include "platform/bios/processor.h"
#include "platform/bios/video.h"

namespace pc::machine {
namespace {

using enum KeyValue;

// Keys with their own readers (the [dos] settings, the drives) stand here as kText only to be known.
constexpr KnownKey kKeys[] = {
    {"dos", "version", kText},
    {"dos", "boot_drive", kText},
    {"dos", "current_drive", kText},
    {"dos", "lastdrive", kText},
    {"dos", "country", kNumber},
    {"dos", "files", kNumber},
    {"dos", "cdrom_extensions", kFlag},
    {"dos", "master_environment_size", kNumber},
    {"dos", "memory_layout", kText},
    {"dos", "program_paragraphs", kNumber},
    {"dos", "free_paragraphs", kNumber},
    {"clock", "mode", kClockMode},
    {"clock", "start", kDateTime},
    {"hardware", "cpu", kCpu},
    {"hardware", "coprocessor", kFlag},
    {"hardware", "cpu_push_sp_decremented", kFlag},
    {"hardware", "cpu_shift_full_count", kFlag},
    {"hardware", "cpu_nested_task_sticks", kFlag},
    {"hardware", "cpu_alignment_check", kFlag},
    {"hardware", "fpu_control_word", kHex},
    {"hardware", "video", kAdapter},
    {"hardware", "display_combination", kHexOrNone},
    {"hardware", "ega_information_bh", kHex},
    {"hardware", "crt_port", kHex},
    {"hardware", "mono_retrace", kFlag},
    {"hardware", "hercules_id", kHex},
    {"hardware", "dos_screen", kText},
    {"hardware", "dos_screen_attribute", kHex},
    {"hardware", "dos_screen_cursor", kText},
    {"hardware", "enhanced_keyboard", kFlag},
    {"hardware", "equipment_word", kHex},
    {"hardware", "floppy_drives", kNumber},
    {"hardware", "base_memory", kNumber},
    {"hardware", "extended_memory", kNumber},
    {"hardware", "cmos_extended_memory", kNumber},
    {"hardware", "system_configuration", kFlag},
    {"hardware", "micro_channel", kFlag},
    {"hardware", "feature_byte_1", kHex},
    {"hardware", "ansi_driver", kFlag},
    {"hardware", "append", kFlag},
    {"hardware", "assign", kFlag},
    {"hardware", "share", kFlag},
    {"hardware", "netware", kFlag},
    {"hardware", "digicard", kFlag},
    {"hardware", "int_ff_handler", kText},
    {"hardware", "ems", kFlag},
    {"hardware", "ems_status", kHex},
    {"hardware", "ems_version", kVersion},
    {"hardware", "ems_frame", kHex},
    {"hardware", "ems_pages", kNumber},
    {"hardware", "ems_free_pages", kNumber},
    {"hardware", "ems_fail", kText},
    {"hardware", "xms", kFlag},
    {"hardware", "xms_version", kVersion},
    {"hardware", "xms_free_kb", kNumber},
    {"hardware", "xms_largest_kb", kNumber},
    {"drive", "kind", kText},
    {"drive", "media", kText},
    {"drive", "root", kText},
    {"drive", "disks", kText},
    {"drive", "disk", kNumber},
    {"drive", "format", kText},
    {"drive", "total", kText},
    {"drive", "free", kText},
    {"drive", "label", kText},
    {"drive", "write_protected", kFlag},
    {"drive", "not_ready", kFlag},
    {"drive", "ready_after", kNumber},
    {"drive", "full_after", kText},
    {"drive", "fail_read", kText},
    {"drive", "fail_write", kText},
    {"drive", "fail_code", kText},
    {"drive", "unit_of", kText},
    {"drive", "subst", kText},
};

// Levenshtein distance, enough for names of a few dozen letters.
size_t Distance(std::string_view a, std::string_view b) {
  // A single row stands in for the whole table: after pass i, row[j] is the cost of turning the
  // first i letters of a into the first j of b. It starts as the cost from nothing, j insertions.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      // row[j] is still the previous pass's cost (drop a letter), row[j - 1] is already this
      // pass's (add one), and diagonal is the previous pass's cost one column back (keep or
      // replace), saved before it was overwritten.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// all_of is true for an empty range, so empty text is refused first. The cast matters because the
// ctype functions are undefined for negative char values.
bool All(std::string_view text, int (*is)(int)) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [is](char c) { return is(static_cast<unsigned char>(c)) != 0; });
}

bool HexDigits(std::string_view h) {
  // The prefix goes only when something follows it, so a bare "0x" stays and fails on its x. The
  // limit of eight digits is counted afterwards: "0x0000D000" passes.
  if (h.size() > 2 && h[0] == '0' && (h[1] == 'x' || h[1] == 'X')) h.remove_prefix(2);
  return h.size() <= 8 && All(h, ::isxdigit);
}

}  // namespace

bool ValueFits(const toml::node& value, KeyValue kind, std::string& hexText) {
  // value_exact does not convert, so at most one of s and i is set, and each kind picks which it
  // takes.
  auto s = value.value_exact<std::string>();
  auto i = value.value_exact<int64_t>();
  switch (kind) {
    case kFlag: return value.is_boolean();
    case kNumber: return i ? *i >= 0 : s && All(*s, ::isdigit);
    case kHexOrNone:
      if (s && *s == "none") return true;
      [[fallthrough]];
    case kHex:
      // The integer 948 leaves as "3B4". Sixteen digits and the terminator are the longest result,
      // so 20 bytes suffice. A negative integer drops to the text test and fails there, s being
      // empty.
      if (i && *i >= 0) {
        char hex[20];
        std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(*i));
        hexText = hex;
        return true;
      }
      return s && HexDigits(*s);
    case kText: return s.has_value();
    case kVersion: {
      unsigned major = 0, minor = 0;
      char tail = 0;
      // The %c catches leftovers: "4.0" converts two fields and fits, "4.0b" converts three and
      // "4" only one, so both are refused.
      return s && std::sscanf(s->c_str(), "%u.%u%c", &major, &minor, &tail) == 2;
    }
    case kCpu: return s && pc::bios::IsCpuName(*s);
    case kAdapter: {
      bool known = false;
      if (s) pc::bios::ParseAdapter(*s, &known);
      return known;
    }
    case kClockMode: return s && (*s == "auto" || *s == "virtual" || *s == "real");
    case kDateTime: {
      pc::bios::DateTime t;
      return s && pc::bios::ParseDateTime(s->c_str(), &t);
    }
  }
  return false;
}

std::span<const KnownKey> KnownKeys() { return kKeys; }

const KnownKey* FindKnownKey(std::string_view section, std::string_view key) {
  for (const KnownKey& k : kKeys)
    if (k.section == section && k.key == key) return &k;
  return nullptr;
}

std::string KeyValueWanted(KeyValue value) {
  switch (value) {
    case kFlag: return "true or false";
    case kNumber: return "a whole number";
    case kHex: return "hexadecimal digits as a text, such as \"3B4\"";
    case kHexOrNone: return "hexadecimal digits as a text, such as \"08\", or \"none\"";
    case kText: return "a text in quotes";
    case kVersion: return "a version text such as \"4.0\"";
    case kCpu: return "one of " + pc::bios::CpuNames();
    // Written out by hand, whereas ValueFits asks ParseAdapter, so a change to the adapters known
    // there has to be repeated here.
    case kAdapter: return "one of MDA, HGC, HGCPLUS, INCOLOR, CGA, EGA, VGA, MCGA, PGA";
    case kClockMode: return "auto, virtual or real";
    case kDateTime: return "a date and time such as \"1996-10-07 09:30:00\"";
  }
  return "";
}

std::string_view NearestName(std::string_view word, std::span<const std::string_view> names) {
  std::string_view best;
  // One more than the slips allowed, since the test below is strict: a word of 5 letters may be 2
  // off, one of 12 letters 4. On a tie the earlier name stays.
  size_t bestDistance = std::max<size_t>(2, word.size() / 3) + 1;
  for (std::string_view name : names) {
    size_t d = Distance(word, name);
    if (d < bestDistance) best = name, bestDistance = d;
  }
  return best;
}

std::string UnknownKeyText(std::string_view section, std::string_view key) {
  // Only the same section's keys are candidates. In "hardware", "vidoe" is 2 away from "video",
  // just within the limit, and gets that suggestion.
  std::vector<std::string_view> names;
  for (const KnownKey& k : kKeys)
    if (k.section == section) names.push_back(k.key);
  std::string text = "unknown key " + std::string(key);
  if (std::string_view near = NearestName(key, names); !near.empty()) return text + " (did you mean " + std::string(near) + "?)";
  text += "; the known keys are ";
  for (size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + std::string(names[i]);
  return text;
}

}  // namespace pc::machine
