/*
 * Turns colour words into attribute words, with the foreground in bits 8-11 and the background in
 * bits 12-15. StyleAttribute settles its two fixed words itself and passes the rest to
 * ParseColourPair, which gets each colour's number from its place in ColourNameTable. When
 * ColoursShown is false, fixed monochrome values replace the parsing, so a wrong phrase raises no
 * error there.
 */
#include "meridune/screen/colours.h"

#include "meridune/screen/screen_settings.h"
#include "meridune/common/script_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/machine/hardware_profile.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

namespace {


}  // namespace

bool ColoursShown() { return HardwareProfile.ColourAdapter && !RunSettings.ForceMonochrome; }

int ColourNumber(std::string_view name) {
  for (std::size_t i = 0; i < ColourNameTable.size(); ++i)
    if (name == ColourNameTable[i].Name) return static_cast<int>(i);
  Fail(UnknownColourError);
}

std::uint16_t ParseColourPair(std::string& phrase) {
  if (!ColoursShown()) return 0x0700;
  for (char& c : phrase) c = AsciiUpper(c);
  std::size_t on = phrase.find("ON");
  if (on == std::string::npos) Fail(UnknownColourError);
  int foreground = ColourNumber(std::string_view(phrase).substr(0, on));
  int background = ColourNumber(std::string_view(phrase).substr(on + 2));
  // Foreground 15 on background 1 gives 1F00h.
  auto attr = static_cast<std::uint16_t>(background << 12 | foreground << 8);
  // A CGA shows no bright backgrounds: the top bit would blink.
  if (HardwareProfile.IsCga) attr &= 0x7F00;
  return attr;
}

std::uint16_t StyleAttribute(std::string_view style) {
  if (!ColoursShown()) return Screen.MonoMenuAttr;
  if (EqualsNoCase(style, "NONE")) return Screen.PopupAttr;
  if (EqualsNoCase(style, "attn")) return Screen.AttentionAttr;
  // A copy, because ParseColourPair upper-cases its argument in place.
  std::string phrase(style);
  return ParseColourPair(phrase);
}

// In colour 1F00h becomes F100h. In monochrome 0700h and 7000h change places, and an attribute
// with neither colour stays 0.
std::uint16_t InverseAttribute(std::uint16_t attr) {
  if (ColoursShown())
    return static_cast<std::uint16_t>((attr & 0x0F00) << 4 | (attr & 0xF000) >> 4);
  if (attr & 0x0F00) return 0x7000;
  if (attr & 0xF000) return 0x0700;
  return 0;
}

}  // namespace meridune
