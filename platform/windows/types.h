// The handle and message types of the Windows 3.0 services that the set's Windows program calls.
// Handles are small numbers that the stand-in hands out; 0 is "none", as on Windows.
#pragma once
#include <cstdint>

namespace pc::windows {

using HWND = uint16_t;
using HINSTANCE = uint16_t;
using HICON = uint16_t;
using HCURSOR = uint16_t;
using HBRUSH = uint16_t;
using HMENU = uint16_t;
using UINT = uint16_t;
using WPARAM = uint16_t;
using LPARAM = int32_t;
using LRESULT = int32_t;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using DLGPROC = bool (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

enum Message : UINT {
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_QUIT = 0x0012,
  WM_INITDIALOG = 0x0110,
  WM_COMMAND = 0x0111,
};

struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

}  // namespace pc::windows
