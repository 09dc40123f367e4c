/*
 * Answers the BIOS and CMOS questions about the machine's build from its hardware settings, with
 * defaults taken from the machine's drives, the video adapter or fixed values. The only state kept
 * here is the CMOS register number, which a write to port 70h selects and later reads of port 71h
 * use.
 */
#include "platform/bios/equipment.h"

#include <charconv>
#include <string>

#include "platform/bios/setting_values.h"
#include "platform/bios/video.h"
#include "platform/machine/machine.h"
#include "platform/machine/settings.h"

namespace pc::bios {
namespace {

uint32_t NumberSetting(const char* key, uint32_t fallback) {
  auto text = pc::machine::Setting("hardware", key);
  if (!text) return fallback;
  uint32_t value = 0;
  // The whole text must be a decimal number that fits 32 bits; "640K" or an empty text gives the
  // fallback, not a partial value.
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (ec != std::errc() || end != text->data() + text->size()) return fallback;
  return value;
}

int FloppyDrives() {
  int count = 0;
  for (int i = 0; i < 2; ++i) {
    const auto& d = pc::machine::Machine().drives[i];
    if (d && d->kind == pc::machine::DriveKind::kFloppy) ++count;
  }
  return static_cast<int>(NumberSetting("floppy_drives", static_cast<uint32_t>(count)));
}

uint8_t& CmosIndex() {
  static uint8_t index = 0;
  return index;
}

}  // namespace

uint16_t EquipmentWord() {
  int floppies = FloppyDrives();
  uint16_t word = IsMonoAdapter(Video().adapter) ? 0x0030 : 0x0020;  // initial video mode
  // Two floppies on a colour adapter give 0020h + 0001h + 0040h = 0061h. With none, bits 0 and 6-7
  // stay clear, so the count less one is not taken of zero.
  if (floppies > 0) word |= static_cast<uint16_t>(0x0001 | ((floppies - 1) & 3) << 6);
  return static_cast<uint16_t>(SettingHex("hardware", "equipment_word", word));
}

uint16_t BaseMemoryKb() { return static_cast<uint16_t>(NumberSetting("base_memory", 640)); }

uint16_t ExtendedMemoryKb() { return static_cast<uint16_t>(NumberSetting("extended_memory", 0)); }

SystemConfiguration GetSystemConfiguration() {
  SystemConfiguration c;
  if (!SettingFlag("hardware", "system_configuration", true)) return c;
  c.carry = false;
  c.ah = 0;
  int feature = SettingFlag("hardware", "micro_channel", false) ? 0x02 : 0x00;
  c.featureByte1 = static_cast<uint8_t>(SettingHex("hardware", "feature_byte_1", feature));
  return c;
}

void CmosPortWrite(uint16_t port, uint8_t value) {
  if (port == 0x70) CmosIndex() = value & 0x7F;  // bit 7 is the NMI mask, not an address bit
}

uint8_t CmosPortRead(uint16_t port) {
  if (port != 0x71) return 0xFF;
  // 3072 KB is 0C00h, so register 17h reads 00h and 18h reads 0Ch.
  uint32_t kb = NumberSetting("cmos_extended_memory", ExtendedMemoryKb());
  switch (CmosIndex()) {
    case 0x17: return static_cast<uint8_t>(kb & 0xFF);
    case 0x18: return static_cast<uint8_t>(kb >> 8 & 0xFF);
    default: return 0;
  }
}

}  // namespace pc::bios
