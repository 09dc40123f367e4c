// The processor and the numeric coprocessor as the few instructions that tell them apart answer:
// PUSH SP, a 16-bit shift by 33, the nested-task flag, the alignment-check flag, FNINIT/FNSTCW.
// Nothing executes; each answer comes from the model the machine names.
//
// Machine-file keys ([hardware]):
//   cpu = 8086 | 8088 | 80186 | 80188 | 80286 | 80386 | 80486 (default 80486)
//   coprocessor = true | false (default true on an 80486, else false)
//   Raw overrides of single answers (each defaults to what the model does):
//   cpu_push_sp_decremented = true | false  PUSH SP stores the already decremented SP (8086-80188)
//   cpu_shift_full_count = true | false     shifts use the full count, not the count modulo 32 (8086/8088)
//   cpu_nested_task_sticks = true | false   flag bit 14 can be set (80386 and later in real mode)
//   cpu_alignment_check = true | false      EFLAGS bit 18 can be toggled (80486)
//   fpu_control_word = "037F"                what FNSTCW stores after FNINIT (hex)
#pragma once
#include <string>
#include <string_view>
#include <cstdint>

namespace pc::bios {

// The flags registers as a real-mode program finds them. The model is read at every instruction.
void ResetProcessor();
// The names a machine file's [hardware] cpu takes, and all of them for a message.
bool IsCpuName(std::string_view name);
std::string CpuNames();

// PUSH SP with SP = sp: the value the instruction stores on the stack.
uint16_t PushStackPointer(uint16_t sp);
// SHL value, CL with a 16-bit operand.
uint16_t ShiftLeft(uint16_t value, uint8_t count);
// PUSHF/POPF: what the flags register holds after a write of `flags`.
uint16_t Flags16();
void SetFlags16(uint16_t flags);
// PUSHFD/POPFD on a 32-bit processor.
uint32_t Flags32();
void SetFlags32(uint32_t flags);
// FNINIT then FNSTCW into a word that held `before`: without a coprocessor the word keeps it.
uint16_t StoreFpuControlWord(uint16_t before);

}  // namespace pc::bios
