// The INT 2Fh multiplex answers of the resident DOS extensions: the install checks of APPEND
// (B700h), ASSIGN (0600h) and SHARE (1000h), and the CD-ROM extensions' drive device list
// (1501h; their drive check 150Bh is CdromDriveCheck in dos.h).
//
// Machine-file keys:
//   [hardware] append = true | false, assign = ..., share = ... (default false): the extension is
//              resident and its install check answers AL = FFh; otherwise AL comes back unchanged
//   [dos] cdrom_extensions = true: the CD-ROM extensions are loaded even without a CD-ROM drive
//         (they are whenever the machine has one)
#pragma once
#include <array>
#include <cstdint>

namespace pc::dos {

// AL after INT 2Fh with AX = function (B700h, 0600h, 1000h); other functions leave AL as it was.
uint8_t MultiplexInstallCheck(uint16_t function);

bool CdromExtensionsLoaded();
// 1501h: 5 bytes per CD-ROM drive (subunit number and the device header's far address), filled
// into a buffer of 26 such entries; a buffer left all zero when the extensions are not loaded.
using CdromDriveList = std::array<uint8_t, 130>;
void GetCdromDriveList(CdromDriveList& list);

}  // namespace pc::dos
