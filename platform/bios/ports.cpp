/*
 * Routes port reads and writes by number to the speaker, the CMOS registers or the video state. A
 * port not handled here reads as FFh, and writes to it are ignored.
 */
#include "platform/bios/ports.h"

#include "platform/bios/equipment.h"
#include "platform/bios/setting_values.h"
#include "platform/bios/speaker.h"
#include "platform/bios/video.h"

namespace pc::bios {
namespace {
// The retrace bit of a Hercules card flips between readings.
uint8_t& RetraceBit() {
  static uint8_t bit = 0;
  return bit;
}
}  // namespace

uint8_t ReadPort(uint16_t port) {
  switch (port) {
    case 0x42:
    case 0x61:
      return SpeakerPortRead(port);
    case 0x70:
    case 0x71:
      return CmosPortRead(port);
    case 0x3BA: {
      Adapter a = Video().adapter;
      if (!IsMonoAdapter(a)) return 0xFF;
      // [hardware] mono_retrace and hercules_id override what the adapter's name implies.
      if (!SettingFlag("hardware", "mono_retrace", a != Adapter::kMda)) return 0x00;
      // Two readings in a row differ in bit 7, so a program polling for a change sees one: a
      // kHgcPlus adapter reads 90h, then 10h.
      RetraceBit() ^= 0x80;
      int model = a == Adapter::kHgcPlus ? 0x10 : a == Adapter::kInColor ? 0x50 : 0x00;
      // The mask keeps a hercules_id setting out of bit 7, which belongs to the retrace signal.
      model = SettingHex("hardware", "hercules_id", model) & 0x70;
      return static_cast<uint8_t>(RetraceBit() | model);
    }
    default:
      return 0xFF;
  }
}

void WritePort(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x42:
    case 0x43:
    case 0x61:
      SpeakerPortWrite(port, value);
      break;
    case 0x70:
    case 0x71:
      CmosPortWrite(port, value);
      break;
    case 0x3D8:
      if (Video().adapter == Adapter::kCga) {
        Video().blink = (value & 0x20) != 0;
        ++Video().generation;
      }
      break;
    default:
      break;
  }
}

}  // namespace pc::bios
