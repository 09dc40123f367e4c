/*
 * Answers the few instructions by which a program tells one processor from another, without
 * executing any of them. Traits turns the configured model name into a generation number and that
 * into a set of behaviours, each open to its own override. The functions whose answer depends on
 * the model ask it afresh on each call. The flags live in one shared state, where both setters
 * keep the 16-bit register equal to the low half of the 32-bit one.
 */
#include "platform/bios/processor.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/bios/setting_values.h"
#include "platform/machine/settings.h"

namespace pc::bios {
namespace {

struct CpuTraits {
  bool pushDecremented = false;
  bool shiftFullCount = false;
  bool nestedTaskSticks = true;
  bool alignmentCheck = true;
  uint16_t fpuControlWord = 0;  // 0: no coprocessor answers
};

struct CpuModel {
  std::string_view name;
  int generation;  // 0 8086/8088, 1 80186/80188, 2 80286, 3 80386, 4 80486
};
constexpr std::array<CpuModel, 7> kModels = {{{"8086", 0}, {"8088", 0}, {"80186", 1}, {"80188", 1},
                                              {"80286", 2}, {"80386", 3}, {"80486", 4}}};

struct ProcessorState {
  uint16_t flags16 = 0x0202;  // interrupts enabled, as a program starts
  uint32_t flags32 = 0x00000202;
};

ProcessorState& Cpu() {
  static ProcessorState state;
  return state;
}

// Read at every instruction, so the machine in use always decides.
CpuTraits Traits() {
  // An absent or unlisted name leaves 4, so the machine answers as an 80486.
  int generation = 4;
  if (auto name = pc::machine::Setting("hardware", "cpu")) {
    for (const CpuModel& m : kModels) {
      if (*name == m.name) generation = m.generation;
    }
  }
  CpuTraits t;
  // The generation only supplies fallbacks: an 80286 (2) gets false for these four flags unless a
  // key says otherwise.
  t.pushDecremented = SettingFlag("hardware", "cpu_push_sp_decremented", generation <= 1);
  t.shiftFullCount = SettingFlag("hardware", "cpu_shift_full_count", generation == 0);
  t.nestedTaskSticks = SettingFlag("hardware", "cpu_nested_task_sticks", generation >= 3);
  t.alignmentCheck = SettingFlag("hardware", "cpu_alignment_check", generation >= 4);
  bool coprocessor = SettingFlag("hardware", "coprocessor", generation == 4);
  t.fpuControlWord =
      static_cast<uint16_t>(SettingHex("hardware", "fpu_control_word", coprocessor ? 0x037F : 0));
  return t;
}

}  // namespace

void ResetProcessor() { Cpu() = ProcessorState{}; }

bool IsCpuName(std::string_view name) {
  for (const CpuModel& m : kModels)
    if (m.name == name) return true;
  return false;
}

std::string CpuNames() {
  std::string out;
  for (const CpuModel& m : kModels) out += (out.empty() ? "" : ", ") + std::string(m.name);
  return out;
}

uint16_t PushStackPointer(uint16_t sp) {
  return Traits().pushDecremented ? static_cast<uint16_t>(sp - 2) : sp;
}

uint16_t ShiftLeft(uint16_t value, uint8_t count) {
  // A count of 33 masked to five bits is 1, so 1 becomes 2; the full count shifts everything out
  // and gives 0.
  unsigned n = Traits().shiftFullCount ? count : count & 31u;
  return n >= 16 ? 0 : static_cast<uint16_t>(value << n);
}

uint16_t Flags16() { return Cpu().flags16; }

void SetFlags16(uint16_t flags) {
  // Real mode on an 80286 keeps bits 12-15 clear; an 8086 keeps them set.
  ProcessorState& s = Cpu();
  CpuTraits t = Traits();
  // A write of 7002h reads back as F002h with pushDecremented and as 0002h without it.
  if (!t.nestedTaskSticks) flags = t.pushDecremented ? (flags | 0xF000) : (flags & 0x0FFF);
  s.flags16 = static_cast<uint16_t>(flags | 0x0002);
  s.flags32 = (s.flags32 & 0xFFFF0000u) | s.flags16;
}

uint32_t Flags32() { return Cpu().flags32; }

void SetFlags32(uint32_t flags) {
  ProcessorState& s = Cpu();
  // A program that toggles bit 18 and reads the flags back sees no change.
  if (!Traits().alignmentCheck) flags &= ~(uint32_t{1} << 18);
  s.flags32 = flags | 0x0002;
  s.flags16 = static_cast<uint16_t>(s.flags32);
}

uint16_t StoreFpuControlWord(uint16_t before) {
  uint16_t word = Traits().fpuControlWord;
  return word ? word : before;
}

}  // namespace pc::bios
