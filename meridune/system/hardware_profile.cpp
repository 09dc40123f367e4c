#include "meridune/system/hardware_profile.h"

#include "platform/dos/dos.h"

namespace meridune {

HardwareProfileRecord HardwareProfile;

std::int32_t DetectDosVersion() {
  pc::dos::DosVersion version = pc::dos::GetDosVersion();
  HardwareProfile.DosMajor = version.major;
  HardwareProfile.DosMinorTens = version.minor / 10 * 10;
  HardwareProfile.DosBefore310 = version.major < 3 || (version.major == 3 && version.minor < 10);
  return HardwareProfile.DosMinorTens;
}

// The probes come with the hardware detection; until then the profile keeps its start values.
void DetectHardware() {}

}  // namespace meridune
