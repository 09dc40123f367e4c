/*
 * Runs command lines for the shell, either one given after /c or a series typed at a prompt.
 * CommandProcessorMain sets up the shared ShellState, then feeds lines to RunCommandLine, which
 * parses each one, puts its redirections into Shell().io and tries a drive change, an internal
 * command and last a program on disk. Internal commands and started programs both reach their
 * input and output through Shell().io, so a redirection applies to either without their knowing.
 * The earlier io comes back when the line is done.
 */
#include "platform/dos/shell/command_processor.h"

#include <string>

#include "platform/dos/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/environment.h"
#include "platform/dos/exec.h"
#include "platform/dos/keyboard_bridge.h"
#include "platform/dos/list_text.h"
#include "platform/dos/shell/command_line.h"
#include "platform/dos/shell/internal_commands.h"
#include "platform/program_options.h"

namespace pc::dos::shell {
namespace {

constexpr int kFailed = 1;
constexpr size_t kMaxLine = 127;  // what DOS's buffered input takes

// A directory or volume label can bear a matching name, so existing is not enough: those two
// attributes rule a name out, as does a failed lookup.
bool IsProgramFile(const std::string& path) {
  uint8_t attributes = 0;
  return GetAttributes(path, attributes) == kOk &&
         (attributes & (kAttrDirectory | kAttrVolume)) == 0;
}

// kBatch is kept apart from kNone so that RunExternal can say that a batch file was found but
// cannot run, rather than call the name unknown.
enum class Found { kProgram, kBatch, kNone };

// Tests one place: the name as given when it has an extension, else .COM, .EXE, then .BAT.
Found TestPlace(const std::string& base, bool hasExtension, std::string& path) {
  // A given extension is never replaced or added to. An existing "NOTES.TXT" still yields kNone,
  // with path already set, so callers must use path only when the result is not kNone.
  if (hasExtension) {
    if (!IsProgramFile(base)) return Found::kNone;
    path = base;
    std::string upper = UpperCase(base);
    if (upper.ends_with(".BAT")) return Found::kBatch;
    if (upper.ends_with(".COM") || upper.ends_with(".EXE")) return Found::kProgram;
    return Found::kNone;
  }
  // The order decides which file wins: with both STUB.COM and STUB.EXE in one place, "STUB" runs
  // STUB.COM.
  for (const char* ext : {".COM", ".EXE", ".BAT"}) {
    if (IsProgramFile(base + ext)) {
      path = base + ext;
      return std::string_view(ext) == ".BAT" ? Found::kBatch : Found::kProgram;
    }
  }
  return Found::kNone;
}

// The DOS search: the place given, else the current directory and then each PATH element.
Found FindExternal(const std::string& word, std::string& path) {
  // The extension is looked for only after the last separator, so "TOOLS.OLD\STUB" counts as
  // having none and gets .COM, .EXE and .BAT tried.
  size_t cut = word.find_last_of("\\:/");
  std::string name = cut == std::string::npos ? word : word.substr(cut + 1);
  bool hasExtension = name.find('.') != std::string::npos;
  Found found = TestPlace(word, hasExtension, path);
  // A word with a drive or directory names one place and is not looked for along PATH; a bare name
  // was just tried in the current directory, which therefore comes before PATH.
  if (found != Found::kNone || cut != std::string::npos) return found;
  std::string list = FindEnvironmentValue(Shell().environment, "PATH").value_or("");
  for (std::string element : SplitList(list, ';')) {
    // An element such as "C:\TOOLS" needs a separator before the name is added, while "C:\"
    // already ends in one.
    if (element.back() != '\\' && element.back() != '/') element += '\\';
    found = TestPlace(element + name, hasExtension, path);
    if (found != Found::kNone) return found;
  }
  return Found::kNone;
}

int RunExternal(const CommandLine& command) {
  std::string path;
  switch (FindExternal(command.word, path)) {
    case Found::kNone:
      Err(kBadCommand);
      return kFailed;
    case Found::kBatch:
      Err("Batch files are not supported");
      return kFailed;
    case Found::kProgram:
      break;
  }
  // The length is checked only after the search, so an unknown command with an overlong tail is
  // still reported as a bad command.
  if (command.tail.size() > kMaxCommandTail) {
    Err("Command line too long");
    return kFailed;
  }
  ChildConsole console;
  // Output goes through Out at the time the program writes, so it lands in the file when > is in
  // effect. The keys come from the same io, which makes < work for programs too.
  console.output = [](std::string_view bytes) { Out(bytes); };
  console.keys = Shell().io.childKeys;
  uint16_t error = ExecProgram(path, command.tail, &Shell().environment, console);
  switch (error) {
    case kOk:
      // DOS returns the exit code in the low byte and the way the program ended in the high byte;
      // only the code is passed on.
      return GetReturnCode() & 0xFF;
    case kFileNotFound:
    case kPathNotFound:
      Err(kBadCommand);
      return kFailed;
    case kAccessDenied:
      Err("Access denied");
      return kFailed;
    case kNotEnoughMemory:
      Err("Program too big to fit in memory");
      return kFailed;
    default:
      Err("EXEC failure");
      return kFailed;
  }
}

// Keys as the characters a program reading standard input gets; extended keys give nothing.
int KeyboardChar() {
  // The result is 1 to 255, never the -1 that means end of input, so at the keyboard ReadLine ends
  // only with Enter.
  for (;;) {
    uint8_t c = ConsoleReadNoEcho();
    if (c != 0 && c != 0xE0) return c;
    ConsoleReadNoEcho();  // the scan code of an extended key
  }
}

// Puts the standard input and output of one command in place, and back when it ends.
class Redirection {
 public:
  Redirection() : saved_(Shell().io) {}
  // The functions put into Shell().io hold this object's address, so it must stay where it is
  // until the destructor has taken them out again.
  Redirection(const Redirection&) = delete;
  Redirection& operator=(const Redirection&) = delete;
  ~Redirection() {
    if (open_) CloseFile(handle_);
    Shell().io = saved_;
  }

  // The whole file is read and closed before the command starts; from then on only input_ and
  // next_ are used.
  bool Input(const std::string& name) {
    Handle h = 0;
    if (OpenFile(name, kOpenRead, h) != kOk) {
      Err("File not found");
      return false;
    }
    std::vector<uint8_t> buffer(4096);
    for (;;) {
      size_t done = 0;
      if (ReadFile(h, buffer, done) != kOk || done == 0) break;
      input_.append(reinterpret_cast<const char*>(buffer.data()), done);
    }
    CloseFile(h);
    Shell().io.readChar = [this] {
      if (next_ >= input_.size()) return -1;
      // The byte goes through unsigned char so that 0xFF comes out as 255 and is not mistaken for
      // the -1 at the end.
      return static_cast<int>(static_cast<unsigned char>(input_[next_++]));
    };
    // A program reading the keyboard reads the file, one key per byte, as DOS hands it over.
    Shell().io.childKeys = [this](bool wait) {
      std::vector<uint16_t> keys;
      // A waiting read gets one key, any other read gets all that is left: with 5 bytes and next_
      // at 2, that is 3 keys. At the end the list is empty. next_ is shared with readChar, so no
      // byte is handed out twice.
      size_t count = wait ? 1 : input_.size() - next_;
      while (count-- > 0 && next_ < input_.size()) {
        keys.push_back(static_cast<unsigned char>(input_[next_++]));
      }
      return keys;
    };
    return true;
  }

  bool Output(const std::string& name, bool append) {
    uint16_t error = kOk;
    if (append) {
      // Opening keeps the old contents, but the handle starts at offset 0, hence the seek to the
      // end. Only a missing file leads to creation; another error, such as access denied, is
      // reported.
      error = OpenFile(name, kOpenWrite, handle_);
      if (error == kOk) {
        uint32_t position = 0;
        SeekFile(handle_, 0, kSeekEnd, position);
      } else if (error == kFileNotFound) {
        error = CreateFile(name, 0, handle_);
      }
    } else {
      error = CreateFile(name, 0, handle_);
    }
    if (error != kOk) {
      Err(error == kAccessDenied ? "Access denied" : "File creation error");
      return false;
    }
    // Set only once the handle is valid, so the destructor does not close a handle that was never
    // opened.
    open_ = true;
    Shell().io.out = [this](std::string_view bytes) {
      size_t done = 0;
      WriteFile(handle_, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                done);
    };
    return true;
  }

 private:
  CommandIo saved_;
  Handle handle_ = 0;
  bool open_ = false;
  std::string input_;
  size_t next_ = 0;
};

std::string PromptText() {
  std::string prompt = FindEnvironmentValue(Shell().environment, "PROMPT").value_or("$N$G");
  std::string out;
  for (size_t i = 0; i < prompt.size(); ++i) {
    // A '$' at the very end has no code after it and is shown as it is. The default "$N$G" on
    // drive C gives "C>".
    if (prompt[i] != '$' || i + 1 >= prompt.size()) {
      out += prompt[i];
      continue;
    }
    char code = prompt[++i];
    if (code >= 'a' && code <= 'z') code = static_cast<char>(code - 32);
    switch (code) {
      case 'P': {
        std::string dir;
        // The directory text comes without drive and leading backslash, so both are put in front;
        // in the root the result is just "C:\".
        out += static_cast<char>('A' + GetCurrentDrive());
        out += ":\\";
        if (GetCurrentDirectory(0, dir) == kOk) out += dir;
        break;
      }
      case 'N': out += static_cast<char>('A' + GetCurrentDrive()); break;
      case 'G': out += '>'; break;
      case 'L': out += '<'; break;
      case 'B': out += '|'; break;
      case 'Q': out += '='; break;
      case '$': out += '$'; break;
      case '_': out += "\r\n"; break;
      case 'E': out += '\x1B'; break;
      // Steps back, blanks the character before and steps back again, which erases it on the
      // screen.
      case 'H': out += "\b \b"; break;
      case 'V': {
        DosVersion v = GetDosVersion();
        // The minor number takes two digits, so major 5 and minor 0 show as "5.00".
        out += "DOS Version " + std::to_string(v.major) + "." + (v.minor < 10 ? "0" : "") +
               std::to_string(v.minor);
        break;
      }
      default: break;  // unknown codes show nothing, as DOS does
    }
  }
  return out;
}

// Reads one line from the keyboard with echo and backspace; false when no key can come.
bool ReadLine(std::string& line) {
  line.clear();
  for (;;) {
    int c = Shell().io.readChar ? Shell().io.readChar() : -1;
    if (c < 0) return false;
    if (c == '\r' || c == '\n') {
      ConsoleWrite("\r\n");
      return true;
    }
    if (c == '\b') {
      if (!line.empty()) {
        line.pop_back();
        ConsoleWrite("\b \b");
      }
      continue;
    }
    if (c == 0x1B) {  // Esc drops the line typed so far
      ConsoleWrite("\\\r\n");
      line.clear();
      continue;
    }
    // Other control characters, Tab included, are dropped without echo. The line stops at 126
    // characters because DOS's limit of 127 counts the carriage return; further keys are ignored,
    // but Enter, Backspace and Esc still work as they are handled above.
    if (static_cast<unsigned char>(c) < ' ' || line.size() >= kMaxLine - 1) continue;
    line += static_cast<char>(c);
    ConsoleWrite(std::string(1, static_cast<char>(c)));
  }
}

// "/c" in the raw tail, and what follows it; the switches before it (/e:N, /p) are taken and
// not used.
bool CommandAfterSlashC(std::string_view tail, std::string& command) {
  // The first /c wins, and a later one belongs to the command. One blank after it is skipped and
  // the rest is kept unchanged, quotes included. A bare "/c" gives an empty command, which
  // RunCommandLine ends with code 0.
  for (size_t i = 0; i + 1 < tail.size(); ++i) {
    if (tail[i] == '/' && (tail[i + 1] == 'c' || tail[i + 1] == 'C')) {
      size_t start = i + 2;
      if (start < tail.size() && IsBlank(tail[start])) ++start;
      command = std::string(tail.substr(start));
      return true;
    }
  }
  return false;
}

}  // namespace

// One state for the whole process, made on first use; every command works on this same object.
ShellState& Shell() {
  static ShellState state;
  return state;
}

int RunCommandLine(std::string_view line) {
  CommandLine command;
  switch (ParseCommandLine(line, command)) {
    // Returning here leaves redirections undone, so a line of only "> A.TXT" creates no file.
    case ParseResult::kEmpty:
      return 0;
    case ParseResult::kMissingFileName:
      Err("Syntax error");
      return kFailed;
    case ParseResult::kPipe:
      Err("Pipes are not supported");
      return kFailed;
    case ParseResult::kOk:
      break;
  }
  // Declared before anything can fail, so each return below restores the io.
  Redirection redirection;
  // Input comes before output: with the same file after < and >, its bytes are in memory before
  // Output empties it.
  if (!command.input.empty() && !redirection.Input(command.input)) return kFailed;
  if (!command.output.empty() && !redirection.Output(command.output, command.append)) {
    return kFailed;
  }
  // Only a bare "C:" changes the drive; with a tail it goes on to the command search. 'A' is drive
  // 0, so "c:" selects 2.
  if (command.word.size() == 2 && command.word[1] == ':' && command.tail.empty()) {
    char letter = UpperCase(command.word.substr(0, 1))[0];
    if (letter < 'A' || letter > 'Z') {
      Err(kBadCommand);
      return kFailed;
    }
    SelectDrive(static_cast<uint8_t>(letter - 'A'));
    // The current drive is read back, since that shows whether the selection took effect.
    if (GetCurrentDrive() != letter - 'A') {
      Err("Invalid drive");
      return kFailed;
    }
    return 0;
  }
  // Internal names are tried first and so win over a program file of the same name.
  if (InternalCommand internal = FindInternalCommand(command.word)) {
    return internal(command.tail);
  }
  return RunExternal(command);
}

int CommandProcessorMain(const DosCommandLine& commandLine) {
  ShellState& shell = Shell();
  // Starts from defaults, which leaves io.out empty, so Out writes to the console until a
  // redirection sets it.
  shell = ShellState{};
  shell.environment = ProgramEnvironment();
  shell.io.readChar = KeyboardChar;
  shell.io.childKeys = KeysForChild;
  UseParentKeyboard();
  // The tail exactly as the parent passed it: the C runtime's splitting would lose its quotes.
  std::string tail = ReceivedCommandTail().value_or(commandLine.tail);
  std::string command;
  if (CommandAfterSlashC(tail, command)) return RunCommandLine(command);
  ConsoleWrite("\r\n");
  // EXIT only raises the flag, which is tested here once its line has finished. Exit codes of
  // typed commands are dropped, and the session itself ends with 0. With echo off, neither the
  // prompt nor the blank line after a command appears.
  while (!shell.exitRequested) {
    if (shell.echo) ConsoleWrite(PromptText());
    std::string line;
    if (!ReadLine(line)) break;
    RunCommandLine(line);
    if (shell.echo && !shell.exitRequested) ConsoleWrite("\r\n");
  }
  return 0;
}

}  // namespace pc::dos::shell
