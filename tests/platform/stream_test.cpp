// The C-runtime-like streams: text and binary modes, lines, append, update, errors.
#include <gtest/gtest.h>

#include "platform/dos/stream.h"
#include "tests/support/temp_machine.h"

using pc::dos::Stream;

namespace {

// Collects a text file as ReadLine splits it, with size as the buffer size. A file that cannot be
// opened gives an empty list, just as an empty file does.
std::vector<std::string> Lines(const char* path, size_t size = 256) {
  Stream s;
  std::vector<std::string> out;
  if (!s.Open(path, "r")) return out;
  std::string line;
  while (s.ReadLine(line, size)) out.push_back(line);
  return out;
}

TEST(Streams, TextModeTranslates) {
  TempMachine pc;
  // The literal is split after \x1A because the "a" of "after" would otherwise count as another
  // hex digit of the escape.
  pc.Write("C", "CONFIG.SYS", "FILES=20\r\nBUFFERS=30\rX\r\n\x1A" "after the end\r\n");
  using V = std::vector<std::string>;
  // CR LF becomes a newline, a lone CR stays, and the Ctrl-Z byte ends the text.
  EXPECT_EQ(Lines("C:\\CONFIG.SYS"), (V{"FILES=20\n", "BUFFERS=30\rX\n"}));
  // fgets with a small size: at most size - 1 characters per call.
  EXPECT_EQ(Lines("C:\\CONFIG.SYS", 6), (V{"FILES", "=20\n", "BUFFE", "RS=30", "\rX\n"}));
  Stream b;
  ASSERT_TRUE(b.Open("C:\\CONFIG.SYS", "rb"));
  std::array<uint8_t, 64> buf{};
  size_t n = b.Read(buf);
  // 10 + 14 bytes for the two lines with their CR LF, 1 for Ctrl-Z and 15 for the text behind it.
  EXPECT_EQ(n, 40u);  // binary mode reads every byte
  EXPECT_TRUE(b.AtEnd());

  Stream w;
  ASSERT_TRUE(w.Open("C:\\OUT.TXT", "w"));
  EXPECT_TRUE(w.WriteText("one\ntwo\n"));
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(pc.Read("C", "OUT.TXT"), "one\r\ntwo\r\n");
  ASSERT_TRUE(w.Open("C:\\OUT.BIN", "wb"));
  EXPECT_TRUE(w.WriteText("one\n"));
  // Binary mode adds no CR, so the newline counts as one byte.
  EXPECT_EQ(w.Tell(), 4);
  EXPECT_TRUE(w.Close());
  EXPECT_EQ(pc.Read("C", "OUT.BIN"), "one\n");
}

TEST(Streams, AppendAndUpdate) {
  TempMachine pc;
  pc.Write("C", "LOG.TXT", "first\r\n\x1A");
  {
    Stream a;
    ASSERT_TRUE(a.Open("C:\\LOG.TXT", "a"));
    EXPECT_TRUE(a.WriteText("second\n"));
  }  // closed by going out of scope
  // The old Ctrl-Z is gone: left in place, it would hide the appended line from text mode readers.
  EXPECT_EQ(pc.Read("C", "LOG.TXT"), "first\r\nsecond\r\n");
  {
    Stream a;
    ASSERT_TRUE(a.Open("C:\\NEW.LOG", "a"));  // created when missing
    EXPECT_TRUE(a.WriteText("x\n"));
  }
  EXPECT_EQ(pc.Read("C", "NEW.LOG"), "x\r\n");

  pc.Write("C", "REC.DAT", "AAAABBBBCCCC");
  Stream u;
  ASSERT_TRUE(u.Open("C:\\REC.DAT", "r+b"));
  std::array<uint8_t, 4> rec{};
  ASSERT_EQ(u.Read(rec), 4u);
  EXPECT_EQ(u.Tell(), 4);
  const uint8_t x[] = {'x', 'x', 'x', 'x'};
  ASSERT_EQ(u.Write(x), 4u);  // writes where the reader stands
  ASSERT_TRUE(u.Seek(0, pc::dos::kSeekEnd));
  EXPECT_EQ(u.Tell(), 12);
  // 12 - 4 = 8, the start of the last four bytes.
  ASSERT_TRUE(u.Seek(-4, pc::dos::kSeekCurrent));
  ASSERT_EQ(u.Read(rec), 4u);
  EXPECT_EQ(std::string(rec.begin(), rec.end()), "CCCC");
  EXPECT_TRUE(u.Close());
  EXPECT_EQ(pc.Read("C", "REC.DAT"), "AAAAxxxxCCCC");
  Stream rb;
  EXPECT_TRUE(rb.Open("C:\\REC.DAT", "rb+"));
}

TEST(Streams, ErrorsAreVisible) {
  TempMachine pc;
  Stream s;
  EXPECT_FALSE(s.Open("C:\\MISSING.TXT", "r"));
  EXPECT_EQ(s.LastError(), pc::dos::kFileNotFound);
  // An unknown letter is refused both as the mode itself and after a valid one.
  EXPECT_FALSE(s.Open("C:\\X.TXT", "q"));
  EXPECT_FALSE(s.Open("C:\\X.TXT", "rz"));
  pc.Write("C", "RO.TXT", "r");
  ASSERT_TRUE(s.Open("C:\\RO.TXT", "r"));
  const uint8_t b[] = {'b'};
  // A stream opened for reading accepts no bytes and remembers the error.
  EXPECT_EQ(s.Write(b), 0u);
  EXPECT_TRUE(s.HasError());
  s.Close();
  // A disk that fills: the write that does not fit makes the close fail.
  pc.Configure([](pc::machine::MachineConfig& m) { m.drives[2]->faults.fullAfter = 10; });
  ASSERT_TRUE(s.Open("C:\\BIG.TXT", "wb"));
  EXPECT_TRUE(s.WriteText("0123456789abcdef"));  // still buffered
  // Close writes out the buffer: only 10 of the 16 bytes fit, and those 10 stay in the file.
  EXPECT_FALSE(s.Close());
  EXPECT_EQ(pc.Read("C", "BIG.TXT"), "0123456789");
}

}  // namespace
