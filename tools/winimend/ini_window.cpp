/*
 * Runs the settings update from inside window creation and then ends Windows. RunWinimend starts
 * the session and adds the dialogs before WinMain, because the update creates its dialog by name.
 * CreateIniWindow sends the update command, and since SendMessage returns only after the message
 * is handled, RunUpdate finishes and sends the exit command before the message loop starts.
 * Destroying the window posts the quit message that ends that loop.
 */
#include "tools/winimend/ini_window.h"

#include "platform/windows/window.h"
#include "tools/winimend/resources.h"
#include "tools/winimend/update_ini_files.h"

namespace winimend {
namespace win = pc::windows;
namespace {

constexpr win::HINSTANCE kInstance = 1;
// Set by CreateIniWindow before the first command is sent, because RunUpdate needs it for its
// dialog.
win::HINSTANCE gInstance = 0;

void RunUpdate(win::HWND window) {
  win::DLGPROC messageProc = win::MakeProcInstance(MESSAGEPROC, gInstance);
  win::HWND dialog = win::CreateDialog(gInstance, kMessageDialog, window, messageProc);
  win::ShowWindow(dialog, win::SW_SHOWNORMAL);
  // Painted at once, since the message loop is not running yet.
  win::UpdateWindow(dialog);
  win::HCURSOR wait = win::LoadCursor(0, win::IDC_WAIT);
  // While the mouse is captured, Windows sends no WM_SETCURSOR, so the wait cursor stays.
  win::SetCapture(window);
  win::HCURSOR previous = win::SetCursor(wait);
  UpdateIniFiles(window, dialog);
  win::SetCursor(previous);
  win::ReleaseCapture();
  win::DestroyWindow(dialog);
  // The dialog calls through this procedure until it is destroyed, so it is freed only afterwards.
  win::FreeProcInstance(messageProc);
  win::SendMessage(window, win::WM_COMMAND, kExitCommand, 0);
}

}  // namespace

bool RegisterIniClass(win::HINSTANCE instance) {
  win::WNDCLASS iniClass;
  iniClass.lpfnWndProc = INIWNDPROC;
  iniClass.hInstance = instance;
  iniClass.hIcon = win::LoadIcon(instance, kIniIcon);
  iniClass.hCursor = win::LoadCursor(0, win::IDC_ARROW);
  iniClass.hbrBackground = win::GetStockObject(win::WHITE_BRUSH);
  iniClass.lpszMenuName = kIniMenu;
  iniClass.lpszClassName = kIniClass;
  return win::RegisterClass(iniClass);
}

win::HWND CreateIniWindow(win::HINSTANCE instance, int) {
  gInstance = instance;
  win::HWND window = win::CreateWindow(
      kIniClass, kIniTitle, win::WS_OVERLAPPEDWINDOW | win::WS_VSCROLL | win::WS_HSCROLL,
      win::CW_USEDEFAULT, 0, win::CW_USEDEFAULT, 0, 0, 0, instance);
  if (!window) return 0;
  win::SendMessage(window, win::WM_COMMAND, kUpdateCommand, 0);
  // The window is already destroyed here; the handle only tells WinMain that creation succeeded.
  return window;
}

win::LRESULT INIWNDPROC(win::HWND window, win::UINT message, win::WPARAM wParam,
                        win::LPARAM lParam) {
  if (message == win::WM_COMMAND && wParam == kUpdateCommand) {
    RunUpdate(window);
    return 0;
  }
  if (message == win::WM_COMMAND && wParam == kExitCommand) {
    win::DestroyWindow(window);
    return 0;
  }
  if (message == win::WM_COMMAND && wParam == kHelpCommand) {
    win::DLGPROC aboutProc = win::MakeProcInstance(ABOUT, gInstance);
    win::DialogBox(gInstance, kAboutDialog, window, aboutProc);
    win::FreeProcInstance(aboutProc);
    return 0;
  }
  if (message == win::WM_DESTROY) {
    win::PostQuitMessage(0);
    win::ExitWindows(0, 0);
  }
  return win::DefWindowProc(window, message, wParam, lParam);
}

// Takes command 1 without closing anything: RunUpdate creates this dialog modeless and destroys it
// itself.
bool MESSAGEPROC(win::HWND, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  return message == win::WM_INITDIALOG || (message == win::WM_COMMAND && wParam == 1);
}

bool ABOUT(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
  if (message == win::WM_INITDIALOG) return true;
  if (message == win::WM_COMMAND && wParam == 1) {
    win::EndDialog(dialog, 1);
    return true;
  }
  return false;
}

int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, std::string_view, int showState) {
  // A previous instance would already have registered the class; RunWinimend passes none, so it is
  // registered here.
  if (!previous && !RegisterIniClass(instance)) return 0;
  if (!CreateIniWindow(instance, showState)) return 0;
  win::MSG message;
  while (win::GetMessage(message, 0, 0, 0)) {
    win::TranslateMessage(message);
    win::DispatchMessage(message);
  }
  return message.wParam;
}

int RunWinimend(const pc::DosCommandLine& commandLine) {
  win::StartWindows();
  AddIniResources();
  return WinMain(kInstance, 0, commandLine.tail, win::SW_SHOWNORMAL);
}

}  // namespace winimend
