// winimend's window: the whole update runs while it is created; then Windows is ended.
#pragma once
#include <string_view>

#include "platform/program.h"
#include "platform/windows/types.h"

namespace winimend {

bool RegisterIniClass(pc::windows::HINSTANCE instance);
// Creates the (never shown) main window and sends it the update command.
pc::windows::HWND CreateIniWindow(pc::windows::HINSTANCE instance, int showState);

pc::windows::LRESULT INIWNDPROC(pc::windows::HWND window, pc::windows::UINT message,
                                pc::windows::WPARAM wParam, pc::windows::LPARAM lParam);
bool MESSAGEPROC(pc::windows::HWND dialog, pc::windows::UINT message, pc::windows::WPARAM wParam,
                 pc::windows::LPARAM lParam);
bool ABOUT(pc::windows::HWND dialog, pc::windows::UINT message, pc::windows::WPARAM wParam,
           pc::windows::LPARAM lParam);

int WinMain(pc::windows::HINSTANCE instance, pc::windows::HINSTANCE previous,
            std::string_view commandLine, int showState);

// The program as the emulated PC starts it: a fresh Windows session, then WinMain.
int RunWinimend(const pc::DosCommandLine& commandLine);

}  // namespace winimend
