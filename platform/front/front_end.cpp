/*
 * Connects the emulated screen, keyboard, speaker and console to the host: a terminal, a key
 * script, a transcript, or plain output. StartFrontEnd resets the devices, opens what the options
 * ask for and installs the hooks; from then on the BIOS calls back here when the program waits for
 * a key, polls or sounds the speaker. StopFrontEnd writes the last transcript entry and removes
 * the hooks. All of it works on the single state behind Front().
 */
#include "platform/front/front_end.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/bios/clock.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/speaker.h"
#include "platform/bios/video.h"
#include "platform/dos/console.h"
#include "platform/front/console_text.h"
#include "platform/front/disk_change.h"
#include "platform/front/key_script.h"
#include "platform/front/screen_dump.h"
#include "platform/front/terminal.h"
#include "platform/program.h"

namespace pc::front {
namespace {

namespace bios = pc::bios;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

struct FrontState {
  bool started = false;
  FrontOptions options;
  bool terminal = false;
  bool haveScript = false;
  KeyScript script;
  std::unique_ptr<std::FILE, FileCloser> transcript;
  int waits = 0;
  // Lives here because an escape sequence may be split over several console writes.
  ConsoleTextFilter consoleText;
};

FrontState& Front() {
  static FrontState state;
  return state;
}

void TranscriptWrite(const std::string& text) {
  if (!Front().transcript) return;
  std::fputs(text.c_str(), Front().transcript.get());
  // Flushed after each entry, so an abrupt end of the program loses none of it.
  std::fflush(Front().transcript.get());
}

void Warn(const std::string& message) {
  TranscriptWrite("warning: " + message + "\n");
  if (Front().terminal) {
    ShowTerminalNotice(message);
    return;
  }
  PrintHostMessage(message);
}

// Callers clear f.terminal first, so that StopFrontEnd does not stop a terminal that never
// started.
[[noreturn]] void FailStart(const std::string& message) {
  PrintHostMessage(message);
  StopFrontEnd();
  pc::EndProgram(kExitFrontEndFailed);
}

// The program waits and no key can come: end the run rather than hang.
[[noreturn]] void KeysRanOut(std::string_view waitName) {
  FrontState& f = Front();
  std::string message = f.haveScript ? "key script ran dry: " : "no keys to read: ";
  message += "the program waits for a key (" + std::string(waitName) + ")";
  TranscriptWrite(message + "\n");
  // The terminal is stopped before the message and the screen dump go to stderr; clearing the flag
  // keeps a later StopFrontEnd from stopping it again.
  if (f.terminal) StopTerminal();
  f.terminal = false;
  PrintHostMessage(message);
  std::fputs(DumpScreen(false).c_str(), stderr);
  std::fflush(stderr);
  pc::EndProgram(bios::kExitKeysRanOut);
}

// Runs before any key is delivered, so the transcript shows the screen the program was waiting on.
// Waits are numbered from 1 and counted even without a transcript.
void BeforeWait(std::string_view waitName) {
  FrontState& f = Front();
  ++f.waits;
  if (f.transcript) {
    TranscriptWrite("--- key wait " + std::to_string(f.waits) + ": " + std::string(waitName) + " ---\n");
    TranscriptWrite(DumpScreen(f.options.transcriptAttributes));
  }
  if (f.terminal) PaintTerminal(true);
}

void WaitForKey(std::string_view waitName) {
  FrontState& f = Front();
  BeforeWait(waitName);
  if (f.haveScript) {
    // A script that runs out ends the program even when a terminal is shown; the person's keyboard
    // does not take over.
    if (!ReleaseScriptKey(f.script, Warn)) KeysRanOut(waitName);
    return;
  }
  if (f.terminal) {
    TerminalWaitForKey();
    return;
  }
  KeysRanOut(waitName);
}

void PollKeys() {
  FrontState& f = Front();
  if (f.terminal) TerminalPoll(!f.haveScript);
}

void LogSpeakerEvent(const bios::SpeakerEvent& event) {
  FrontState& f = Front();
  // Frequency 0 stands for the plain beep; any other is logged as a tone, such as "speaker: tone
  // 440 Hz 200 ms".
  if (event.frequency == 0)
    TranscriptWrite("speaker: beep\n");
  else
    TranscriptWrite("speaker: tone " + std::to_string(event.frequency) + " Hz " +
                    std::to_string(event.durationMs) + " ms\n");
  if (f.terminal) TerminalBell(event.frequency != 0);
}

void LogDiskChange(const DiskChange& change, const std::string& error) {
  // Disk 0 is logged as "disk: eject A", disk 2 as "disk: insert A 2", with the reason added after
  // a refusal.
  std::string what = change.disk == 0 ? std::string("eject ") + change.drive
                                      : std::string("insert ") + change.drive + " " + std::to_string(change.disk);
  TranscriptWrite("disk: " + what + (error.empty() ? "" : " refused: " + error) + "\n");
}

}  // namespace

void PrintHostMessage(const std::string& message) {
  const std::string& name = Front().options.programName;
  // The temporary string with the prefix lives until fprintf returns, so its c_str() stays valid.
  std::fprintf(stderr, "%s%s\n", name.empty() ? "" : (name + ": ").c_str(), message.c_str());
}

void StartFrontEnd(const FrontOptions& options) {
  FrontState& f = Front();
  // A second start ends the earlier run properly, transcript included, before its state is wiped.
  if (f.started) StopFrontEnd();
  f = FrontState{};
  f.options = options;
  f.started = true;
  // The terminal is the default where it can show the screen and, unless a key script types,
  // supply the keys.
  bool canShow = isatty(STDOUT_FILENO) && (isatty(STDIN_FILENO) || !options.keyScript.empty());
  // An explicit kTerminal skips the isatty test; kAuto depends on it.
  f.terminal = options.screen == ScreenKind::kTerminal || (options.screen == ScreenKind::kAuto && canShow);

  bios::ResetVideo();
  bios::ResetKeyboard();
  bios::ResetSpeaker();
  pc::dos::ResetConsole();
  ClearDiskChanges();

  if (!options.keyScript.empty()) {
    std::string error;
    if (!LoadKeyScript(options.keyScript, &f.script, &error)) {
      // The flag only states the intention until StartTerminal succeeds, so each failure on the
      // way clears it.
      f.terminal = false;
      FailStart(error);
    }
    f.haveScript = true;
  }
  if (!options.transcript.empty()) {
    // Close-on-exec: child programs get no copy of this descriptor.
    f.transcript.reset(std::fopen(options.transcript.c_str(), "we"));
    if (!f.transcript) {
      f.terminal = false;
      FailStart(options.transcript + ": cannot write the transcript");
    }
  }
  // Started after the script and transcript are open, so their errors are reported before the
  // terminal is taken over.
  if (f.terminal) {
    std::string error;
    if (!StartTerminal(!f.haveScript, &error)) {
      f.terminal = false;
      FailStart(error);
    }
  }
  // A run without a person at the keyboard keeps virtual time.
  bios::StartClock(f.terminal && !f.haveScript);

  if (options.consoleToParent) {
    pc::dos::SetConsoleSink({});
  } else {
    // The user's terminal or log gets text, never the control bytes the PC's console is sent.
    pc::dos::SetConsoleSink([](std::string_view bytes) {
      std::string text = Front().consoleText.Feed(bytes);
      if (Front().terminal) {
        TerminalConsoleSink(text);
        return;
      }
      std::fwrite(text.data(), 1, text.size(), stdout);
      std::fflush(stdout);
    });
  }
  bios::SetKeySource(bios::KeySource{WaitForKey, PollKeys});
  bios::SetSpeakerHook(LogSpeakerEvent);
  SetDiskChangeObserver(LogDiskChange);
  bios::SetIdleHook(f.terminal ? std::function<void()>([] { TerminalPoll(!Front().haveScript); })
                               : std::function<void()>());
  // Comes last, so that whatever the script sets off finds the key source and the observers in
  // place.
  if (f.haveScript) TypeScriptAhead(f.script);
}

void StopFrontEnd() {
  FrontState& f = Front();
  if (!f.started) return;
  // Cleared first, which makes a second call return at once.
  f.started = false;
  if (f.transcript) {
    TranscriptWrite("--- end of run ---\n");
    TranscriptWrite(DumpScreen(f.options.transcriptAttributes));
    f.transcript.reset();
  }
  // The options are kept, so host messages printed after the stop still carry the program's name.
  if (f.terminal) StopTerminal();
  f.terminal = false;
  bios::SetKeySource({});
  bios::SetSpeakerHook({});
  SetDiskChangeObserver({});
  bios::SetIdleHook({});
  pc::dos::SetConsoleSink({});
}

// Like ResumeFrontEnd, this does nothing in a run without a terminal.
void SuspendFrontEnd() {
  if (Front().terminal) SuspendTerminal();
}

void ResumeFrontEnd() {
  if (Front().terminal) ResumeTerminal();
}

}  // namespace pc::front
