// The command processor's internal commands, run in-process: command, files before, files after,
// output and exit code.
#include <map>

#include "platform/dos/shell/command_processor.h"
#include "tests/exec/exec_fixture.h"

namespace {

using Files = std::map<std::string, std::string>;  // path below C: -> contents; "DIR/" a folder

// One row of the table. The files after the command are the complete tree, so a file left behind
// by mistake fails the row just as a missing one does.
struct CommandCase {
  const char* command;
  Files before;
  Files after;
  const char* output;  // exactly, or (with a leading '~') a part of it
  int exitCode;
};

// Runs the command processor's main function inside the test process. The fixture supplies the
// drives and the console, and the two helpers here set up and read back the files below C: for
// each row.
class InternalCommands : public ExecFixture {
 protected:
  // The tree below C:, without what every machine of the fixture has and without hidden host
  // files (the attribute store).
  Files Tree() {
    Files files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_ / "c")) {
      std::string name = std::filesystem::relative(entry.path(), folder_ / "c").string();
      // DOS and TOOLS are left out by their exact names, but the walk still goes into them, so a
      // file that a command puts there is noticed.
      if (name.front() == '.' || name == "COMMAND.COM" || name == "DOS" || name == "TOOLS" ||
          name == "TOOLS/STUB.EXE") {
        continue;
      }
      if (entry.is_directory()) {
        // The closing slash keeps an empty folder apart from an empty file.
        files[name + "/"] = "";
      } else {
        files[name] = ReadHostFile("c/" + name);
      }
    }
    return files;
  }

  void Reset(const Files& before) {
    // Tree() returns a finished copy, so nothing is being walked while files disappear. A folder
    // sorts before its contents, and remove_all accepts that those are already gone.
    for (const auto& [name, contents] : Tree()) std::filesystem::remove_all(folder_ / "c" / name);
    for (const auto& [name, contents] : before) {
      if (name.back() == '/') {
        std::filesystem::create_directories(folder_ / "c" / name);
      } else {
        HostFile("c/" + name, contents);
      }
    }
    UseMachine("");
  }
};

TEST_F(InternalCommands, Table) {
  const Files none;
  // Some rows rest on DOS rules. A wildcard copy forms each target from the mask, so A.TXT with
  // *.bak becomes A.BAK, and lists the sources. Deleting everything in a folder asks first, takes
  // the answer from the redirected file and echoes it; "n" keeps the files and still exits with 0.
  // "type" stops at the byte 1A, the DOS end-of-file mark, so "hidden" is not printed. "dir > nul"
  // must not create a file.
  const CommandCase cases[] = {
      {"copy c:\\a.txt c:\\b.txt", {{"A.TXT", "one"}}, {{"A.TXT", "one"}, {"B.TXT", "one"}},
       "        1 file(s) copied\r\n", 0},
      {"copy a.txt sub", {{"A.TXT", "one"}, {"SUB/", ""}},
       {{"A.TXT", "one"}, {"SUB/", ""}, {"SUB/A.TXT", "one"}}, "        1 file(s) copied\r\n", 0},
      {"copy *.txt *.bak", {{"A.TXT", "a"}, {"B.TXT", "b"}},
       {{"A.TXT", "a"}, {"B.TXT", "b"}, {"A.BAK", "a"}, {"B.BAK", "b"}},
       "A.TXT\r\nB.TXT\r\n        2 file(s) copied\r\n", 0},
      {"copy sub\\*.* .", {{"SUB/X.DAT", "x"}}, {{"SUB/", ""}, {"SUB/X.DAT", "x"}, {"X.DAT", "x"}},
       "SUB\\X.DAT\r\n        1 file(s) copied\r\n", 0},
      {"copy a.txt a.txt", {{"A.TXT", "a"}}, {{"A.TXT", "a"}},
       "File cannot be copied onto itself\r\n        0 file(s) copied\r\n", 1},
      {"copy nope.txt x.txt", none, none,
       "File not found - nope.txt\r\n        0 file(s) copied\r\n", 1},
      {"copy c:\\config.sys c:\\config.reb >nul:", {{"CONFIG.SYS", "FILES=50\r\n"}},
       {{"CONFIG.SYS", "FILES=50\r\n"}, {"CONFIG.REB", "FILES=50\r\n"}}, "", 0},
      {"del a.txt", {{"A.TXT", "a"}, {"B.TXT", "b"}}, {{"B.TXT", "b"}}, "", 0},
      {"erase *.txt", {{"A.TXT", "a"}, {"B.DOC", "b"}}, {{"B.DOC", "b"}}, "", 0},
      {"del sub\\*.* < wilddel.y", {{"WILDDEL.Y", "y\r\n"}, {"SUB/A.TXT", "a"}},
       {{"WILDDEL.Y", "y\r\n"}, {"SUB/", ""}},
       "All files in directory will be deleted!\r\nAre you sure (Y/N)?y\r\n", 0},
      {"del sub < no.txt", {{"NO.TXT", "n"}, {"SUB/A.TXT", "a"}},
       {{"NO.TXT", "n"}, {"SUB/", ""}, {"SUB/A.TXT", "a"}},
       "All files in directory will be deleted!\r\nAre you sure (Y/N)?n\r\n", 0},
      {"del nope.txt", none, none, "File not found\r\n", 1},
      {"ren a.txt b.txt", {{"A.TXT", "a"}}, {{"B.TXT", "a"}}, "", 0},
      {"rename *.txt *.doc", {{"A.TXT", "a"}, {"B.TXT", "b"}}, {{"A.DOC", "a"}, {"B.DOC", "b"}},
       "", 0},
      {"ren a.txt b.txt", {{"A.TXT", "a"}, {"B.TXT", "b"}}, {{"A.TXT", "a"}, {"B.TXT", "b"}},
       "Duplicate file name or file not found\r\n", 1},
      {"md new", none, {{"NEW/", ""}}, "", 0},
      {"mkdir new", {{"NEW/", ""}}, {{"NEW/", ""}}, "Unable to create directory\r\n", 1},
      {"rd sub", {{"SUB/", ""}}, none, "", 0},
      {"rmdir sub", {{"SUB/A.TXT", "a"}}, {{"SUB/", ""}, {"SUB/A.TXT", "a"}},
       "Invalid path, not directory,\r\nor directory not empty\r\n", 1},
      {"type a.txt", {{"A.TXT", "line\r\n\x1Ahidden"}}, {{"A.TXT", "line\r\n\x1Ahidden"}},
       "line\r\n", 0},
      {"type nope.txt", none, none, "File not found - nope.txt\r\n", 1},
      {"type a.txt > out.txt", {{"A.TXT", "abc"}}, {{"A.TXT", "abc"}, {"OUT.TXT", "abc"}}, "", 0},
      {"echo more>>out.txt", {{"OUT.TXT", "first\r\n"}}, {{"OUT.TXT", "first\r\nmore\r\n"}}, "", 0},
      {"echo hello  world", none, none, "hello  world\r\n", 0},
      {"echo", none, none, "ECHO is on\r\n", 0},
      {"echo.", none, none, "\r\n", 0},
      {"set", none, none, "COMSPEC=C:\\COMMAND.COM\r\nPATH=C:\\DOS;C:\\TOOLS\r\n", 0},
      {"set x", none, none, "Syntax error\r\n", 1},
      {"path", none, none, "PATH=C:\\DOS;C:\\TOOLS\r\n", 0},
      {"ver", none, none, "\r\nDOS Version 5.00\r\n\r\n", 0},
      {"vol", none, none, " Volume in drive C has no label\r\n", 0},
      {"vol q:", none, none, "Invalid drive specification\r\n", 1},
      {"cd", none, none, "C:\\\r\n", 0},
      {"cd sub", {{"SUB/", ""}}, {{"SUB/", ""}}, "", 0},
      {"chdir nope", none, none, "Invalid directory\r\n", 1},
      {"d:", none, none, "", 0},
      {"q:", none, none, "Invalid drive specification\r\n", 1},
      {"dir", {{"A.TXT", "12345"}, {"SUB/", ""}}, {{"A.TXT", "12345"}, {"SUB/", ""}},
       "~A        TXT             5", 0},
      {"dir nope.*", none, none, "~File not found", 1},
      {"dir > nul", {{"A.TXT", "a"}}, {{"A.TXT", "a"}}, "", 0},
      {"cls", none, none, "", 0},
      {"rem copy a b", none, none, "", 0},
      {"exit", none, none, "", 0},
      {"nosuch a b", none, none, "Bad command or file name\r\n", 1},
      {"echo a | more", none, none, "Pipes are not supported\r\n", 1},
      {"dir >", none, none, "Syntax error\r\n", 1},
  };
  for (const CommandCase& c : cases) {
    Reset(c.before);
    // Throws away anything printed so far, so that the output below belongs to this command alone.
    TakeConsole();
    // The tail looks as a parent program would pass it. The /e: option has to be read and passed
    // over, and /c runs the rest as a single command and then ends, where otherwise a prompt would
    // wait for keys.
    pc::DosCommandLine line{{"C:\\COMMAND.COM"}, std::string(" /e:672 /c ") + c.command};
    int code = pc::dos::shell::CommandProcessorMain(line);
    std::string output = TakeConsole();
    EXPECT_EQ(code, c.exitCode) << c.command;
    // Rows marked with '~' are for "dir", whose full listing holds more than the table spells out.
    // The mark itself is skipped before the search.
    if (c.output[0] == '~') {
      EXPECT_NE(output.find(c.output + 1), std::string::npos) << c.command << "\n" << output;
    } else {
      EXPECT_EQ(output, c.output) << c.command;
    }
    // Compared for failing commands too: a refused copy, rename or delete must leave the tree as
    // it was.
    EXPECT_EQ(Tree(), c.after) << c.command;
  }
}

}  // namespace
