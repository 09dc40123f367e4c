// The script commands that set one switch of the run from a choice of words, and SetLogFileTo.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "meridune/script/script_error_numbers.h"

namespace meridune {


// The index of the word that the whole rest of the line equals (any case). A missing argument is
// the first error, any other text the second: the setting is then left as it was.
std::size_t ChoiceOf(std::initializer_list<std::string_view> words, int missingError, int otherError);
// "on" sets the switch to 1, "off" to 0; errors 163 and 116.
void SetOnOff(std::uint8_t& setting);

void HandleLogging();
void HandleSetTraceMode();
void HandleSetBetaTestMode();
void HandleSetDirectVideo();
void HandleSetDisplayModeTo();
void HandleSetSound();
void HandleSetLogFileTo();

void HandleSetAllowEscape();
void HandleSetAllowExit();
void HandleSetCheckMarks();
void HandleSetCreateDirectorySignal();
void HandleDirectoryInquiry();
void HandleSetBackupModeTo();
void HandleSetCompletionStatusTo();
void HandleNoSysFileConfirmation();

}  // namespace meridune
