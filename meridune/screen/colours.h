// Colour names, colour phrases ("WhiteOnBlue") and the attributes that boxes and menus use.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "meridune/common/colour_names.h"

namespace meridune {


// Whether the screen is drawn in colour: a colour adapter and no -M.
bool ColoursShown();

// 0-15 for an upper-case colour name; script error 107 for anything else.
int ColourNumber(std::string_view name);

// The AttributeWord of a phrase foreground "ON" background. Upper-cases the phrase in place, except
// on a screen without colours, where every phrase is 0700h. Script error 107 without "ON".
std::uint16_t ParseColourPair(std::string& phrase);

// A box's attribute from its style word: "NONE" popup, "attn" attention, else a colour phrase.
std::uint16_t StyleAttribute(std::string_view style);

// The highlight of a menu row: foreground and background swapped (monochrome: 7000h or 0700h).
std::uint16_t InverseAttribute(std::uint16_t attr);

}  // namespace meridune
