// The USER and GDI services that a Windows program of the set calls: window classes and windows,
// synchronous messages and the message loop, dialogs, the cursor, message boxes and ending
// Windows. Nothing is drawn: what the program shows and does is recorded in the event log, and a
// message box is also written on the DOS console.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/types.h"

namespace pc::windows {

// Fresh state for one run of a Windows program: no classes, windows, dialogs, messages or events.
void StartWindows();
// What the program showed and did, one line per event, in order.
const std::vector<std::string>& EventLog();

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  HINSTANCE hInstance = 0;
  HICON hIcon = 0;
  HCURSOR hCursor = 0;
  HBRUSH hbrBackground = 0;
  std::string lpszMenuName;
  std::string lpszClassName;
};
// False when a class of that name (compared without regard to case) is already registered.
bool RegisterClass(const WNDCLASS& windowClass);

enum StockCursor : int { IDC_ARROW = 32512, IDC_WAIT = 32514 };
enum StockObject : int { WHITE_BRUSH = 0 };
HICON LoadIcon(HINSTANCE instance, std::string_view name);  // 0: programs here carry no icons
HCURSOR LoadCursor(HINSTANCE instance, int cursorId);
HBRUSH GetStockObject(int object);

constexpr uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr uint32_t WS_VSCROLL = 0x00200000;
constexpr uint32_t WS_HSCROLL = 0x00100000;
constexpr int CW_USEDEFAULT = -32768;
enum ShowState : int { SW_HIDE = 0, SW_SHOWNORMAL = 1 };

// 0 when the class is not registered.
HWND CreateWindow(std::string_view className, std::string_view title, uint32_t style, int x, int y,
                  int width, int height, HWND parent, HMENU menu, HINSTANCE instance);
// Calls the window procedure at once and returns its answer; 0 for a window that does not exist.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A window gets WM_DESTROY before it goes; a dialog simply goes.
bool DestroyWindow(HWND window);
bool ShowWindow(HWND window, int showState);
void UpdateWindow(HWND window);
void SetWindowText(HWND window, std::string_view text);
void SetDlgItemText(HWND dialog, int item, std::string_view text);

void PostQuitMessage(int exitCode);
// False on WM_QUIT. With nothing queued no message can ever arrive here (there is no user and no
// timer), so an empty queue also ends the loop, as a WM_QUIT with code 0, instead of hanging.
bool GetMessage(MSG& message, HWND window, UINT first, UINT last);
bool TranslateMessage(const MSG& message);
LRESULT DispatchMessage(const MSG& message);

// A dialog resource: its caption and the texts of its items. Programs add theirs at start-up, as
// the resource compiler binds them to a program.
struct DialogItem {
  int id = -1;  // -1 for a static text that the program never addresses
  std::string text;
};
struct DialogTemplate {
  std::string name;
  std::string caption;
  std::vector<DialogItem> items;
};
void AddDialogResource(const DialogTemplate& dialog);

DLGPROC MakeProcInstance(DLGPROC procedure, HINSTANCE instance);
void FreeProcInstance(DLGPROC procedure);
// A modeless dialog; it gets WM_INITDIALOG. 0 when the template is unknown.
HWND CreateDialog(HINSTANCE instance, std::string_view templateName, HWND owner, DLGPROC procedure);
// A modal dialog. No user can answer it here, so it is answered with its default button (id 1,
// OK); returns the result given to EndDialog, or -1 when the template is unknown.
int DialogBox(HINSTANCE instance, std::string_view templateName, HWND owner, DLGPROC procedure);
void EndDialog(HWND dialog, int result);

HWND SetCapture(HWND window);  // returns the previous capture
void ReleaseCapture();
HCURSOR SetCursor(HCURSOR cursor);  // returns the previous cursor

enum MessageBoxStyle : UINT { MB_OK = 0x0000, MB_ICONINFORMATION = 0x0040 };
enum DialogAnswer : int { IDOK = 1 };
// Shown on the console as "caption: text"; answered OK at once.
int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT style);

// Ends Windows, and with it the run, with the low byte of the return code as the DOS exit code.
[[noreturn]] void ExitWindows(uint32_t returnCode, UINT reserved);

}  // namespace pc::windows
