// What start-up detection found out about the machine; read for the whole run.
#pragma once
#include <cstdint>
#include <string>

namespace meridune {

struct HardwareProfileRecord {
  std::uint8_t CpuIs8086 = 0, CpuIs80186 = 0, CpuIs80286 = 0, CpuIs80386 = 0, CpuIs80486 = 0;
  std::uint8_t HasCoprocessor = 0;
  std::uint8_t ColourAdapter = 1;
  std::uint8_t IsCga = 0, IsEga = 0, IsVga = 0, IsMcga = 0, IsPga = 0, IsMda = 0;
  std::uint8_t IsHgc = 0, IsHgcPlus = 0, IsHerculesInColor = 0;
  std::uint8_t AnsiLoaded = 0;
  std::uint8_t EnhancedKeyboard = 0;
  std::int32_t DosMajor = 0;
  std::int32_t DosMinorTens = 0;
  std::uint8_t DosBefore310 = 0;
  std::uint8_t CdromPresent = 0;
  char BootDrive = 0;
  std::string WindowsDirectory;

  bool DosBefore30() const { return DosMajor < 3; }
  // The version as comparisons use it: 3.30 is 330.
  std::int32_t DosVersion() const { return DosMajor * 100 + DosMinorTens; }
};

extern HardwareProfileRecord HardwareProfile;

// INT 21h 30h; fills DosMajor, DosMinorTens and DosBefore310 and returns DosMinorTens.
std::int32_t DetectDosVersion();

// Every start-up probe in order; with -DG1 each first prints its trace line, with -Q the drive
// map prints the answers it reads.
void DetectHardware();

// The processor class 0-4 (8086 ... 80486) in the low byte, 1 in the high byte with a coprocessor.
std::uint16_t DetectCpu();
void DetectVideoAdapter();
void DetectHerculesCard();
void LocateWindowsDirectory();
void DetectCdromExtensions();
// Called once when the interpreter starts.
void DetectBootDrive();
void PlayTone(std::uint16_t frequency, std::uint16_t durationMs);
void DelayMilliseconds(std::int32_t ms);
inline int IsDosPlatform() { return 1; }

}  // namespace meridune
