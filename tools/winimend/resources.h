// winimend's resources: its window class, menu commands, dialogs and their texts.
#pragma once

namespace winimend {

inline constexpr const char* kIniClass = "Ini";
inline constexpr const char* kIniMenu = "IniMenu";
inline constexpr const char* kIniIcon = "menu";
inline constexpr const char* kIniTitle = "Update win.ini";

enum IniCommand : unsigned { kUpdateCommand = 501, kExitCommand = 502, kHelpCommand = 503 };

inline constexpr const char* kMessageDialog = "MessageDlg";
inline constexpr const char* kAboutDialog = "AboutBox";
inline constexpr int kMessageTextItem = 601;
inline constexpr const char* kWinIniCaption = "Update WIN.INI";
inline constexpr const char* kWinIniText = "Updating WIN.INI file!";
inline constexpr const char* kProgmanCaption = "Update PROGMAN.INI";
inline constexpr const char* kProgmanText = "Updating PROGMAN.INI file!";

// Binds the dialogs to the program, as the resource compiler does.
void AddIniResources();

}  // namespace winimend
