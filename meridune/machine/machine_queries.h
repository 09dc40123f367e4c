// Questions to the machine that are answered afresh at every call: resident DOS extensions, the
// bus, the network shell, the country, memory of every kind, the environments, date and time.
// No query reports an error: an absent feature gives 0 (or FFFFh where said).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace meridune {

int IsAppendLoaded();
int IsAssignLoaded();
int IsShareLoaded();
int IsMicroChannel();
int IsNovellLoaded();
std::int16_t GetCountryCode();

std::uint16_t GetBaseMemoryKb();
std::uint16_t GetExtendedMemoryKb();       // FFFFh under an OS/2 compatibility box
std::uint16_t GetCmosExtendedMemoryKb();   // FFFFh there too
std::uint16_t GetXmsFreeKb();
std::uint16_t GetEmsTotalPages();
std::int32_t GetEmsVersion();              // 4.0 gives 400

// name ends in '=' and is matched as written (case included); out gets at most 255 characters of
// the value, or stays empty.
void GetMasterEnvironmentValue(std::string_view name, std::string& out);
void GetProgramEnvironmentValue(std::string_view name, std::string& out);
std::uint16_t GetMasterEnvironmentSize();
std::uint16_t GetFreeMasterEnvironmentBytes();

// "MM/DD/YY" with YY the years since 1900 (2001 gives 101); "HH:MM:SS".
void FormatSystemDate(std::string& out);
void FormatSystemTime(std::string& out);

}  // namespace meridune
