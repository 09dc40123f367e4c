/*
 * Carries out three statements from their argument words: a tone while sound is on, a bounded
 * wait, and a new description of one drive in the shared drive map.
 */
#include "meridune/system/machine_commands.h"

#include <array>

#include "meridune/script/interpreter.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/hardware_profile.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

namespace {


struct DriveWord {
  std::string_view Word;
  bool SetsClass;  // else the media
  std::uint8_t Value;
};

constexpr std::array<DriveWord, 5> kDriveWords = {{
    {"local", true, kDriveLocal},
    {"remote", true, kDriveRemote},
    {"absent", true, kDriveAbsent},
    {"fixed", false, kMediaFixed},
    {"removeable", false, kMediaRemovable},
}};

}  // namespace

std::int32_t DelayMillisecondsOf(std::string_view text) {
  std::int64_t ms = 0;
  // Stopping at the limit keeps a long number from overflowing: "99999999999" stops after eight
  // digits and becomes 86400000. "1500x" gives 1500, and text without leading digits gives 0.
  for (std::size_t p = 0; p < text.size() && text[p] >= '0' && text[p] <= '9' && ms < kLongestDelayMs; ++p)
    ms = ms * 10 + (text[p] - '0');
  return static_cast<std::int32_t>(ms < kLongestDelayMs ? ms : kLongestDelayMs);
}

void HandleBeep() {
  if (RunSettings.SoundOn) PlayTone(500, 160);
}

void HandleDelay() {
  if (!HasArgument(0)) Fail(DelayMissingError);
  DelayMilliseconds(DelayMillisecondsOf(ArgumentRest(0)));
}

// The letter stands alone ("X:" is no letter); the words after it, each read by its beginning,
// say what the drive is.
void HandleDefineDrive() {
  const std::string_view letter = ArgumentWord(0);
  if (letter.size() != 1 || !IsAsciiLetter(letter[0])) Fail(ArgumentNotValidError);
  // The letter test must come first, because the entry is used without a null test.
  DriveMapEntry& entry = *DriveMapEntryOf(AsciiUpper(letter[0]));
  // The old description is dropped before the words are read, so a bare letter means present with
  // unknown media.
  entry.DriveClass = kDrivePresent;
  entry.DriveMedia = kMediaUnknown;
  for (int k = 1; k < 10 && HasArgument(k); ++k) {
    const std::string_view word = ArgumentWord(k);
    for (const DriveWord& known : kDriveWords) {
      // Class and media are set apart, so "remote fixed" sets both; of two class words the later
      // one wins.
      if (!StartsWithNoCase(word, known.Word)) continue;
      (known.SetsClass ? entry.DriveClass : entry.DriveMedia) = known.Value;
    }
  }
}

}  // namespace meridune
