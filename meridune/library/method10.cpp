#include "meridune/library/method10.h"

#include <algorithm>
#include <cstring>

namespace meridune {
namespace {

using namespace method10;

enum State : uint8_t {
  kCodeStart = 0,  // the room test, then a new code
  kCodeBits = 2,   // a code partly read: BitsRead of CodeBits in CurrentCode
  kString = 3,     // Pending bytes of the string still on the stack
  kRun = 4,        // RunCopies copies of RunByte still to write
  kFinished = 7,
  kFinishedAtEnd = 8,
};

// The string of a code, spelled onto the stack from its last byte down so that it lies there in
// order, marking every entry passed as used. Its first sixteen bytes gather in two words too,
// which go out in two stores (reading the stack back at once would wait for the bytes just stored
// one by one).
struct Spelling {
  unsigned position;  // of the first byte on the stack
  uint64_t head;      // bytes 0-7, the first lowest; zeros past the string's end
  uint64_t tail;      // bytes 8-15
};

// False for a chain that no stream has: one that reaches an entry not made yet, or is longer than
// the stack (only a cycle can be: just kMaxEntry entries exist).
[[gnu::always_inline]] inline bool Spell(Dictionary& dictionary, uint8_t* stack, const Model& model,
                                         int code, Spelling& s) {
  if (code > model.EntryTotal) {  // an entry not made yet: what no packer writes
    stack[kStackSize - 1] = 0xFF;
    s.position = kStackSize - 1;
    s.head = 0xFF;
    s.tail = 0;
    return true;
  }
  const unsigned total = model.EntryTotal;
  unsigned position = kStackSize;
  uint64_t head = 0;
  uint64_t tail = 0;
  int entry = code;
  // One test for both ends of the walk: a literal (at most 0) or an entry not made yet.
  while (static_cast<unsigned>(entry - 1) < total) {
    if (position == 1) return false;
    dictionary.UseCount[entry] = kUsedCount;
    const uint8_t byte = dictionary.Suffix[entry];
    tail = tail << 8 | head >> 56;
    head = head << 8 | byte;
    stack[--position] = byte;
    entry = dictionary.Prefix[entry];
  }
  if (entry >= 0) return false;
  const uint8_t byte = LiteralByte(static_cast<int16_t>(entry));
  stack[--position] = byte;
  s.position = position;
  s.tail = tail << 8 | head >> 56;
  s.head = head << 8 | byte;
  return true;
}

// True when the string's first sixteen bytes, gathered in head and tail, or the rest on the
// stack hold the run escape.
bool HoldsEscape(const uint8_t* stack, const Spelling& s, size_t length) {
  constexpr uint64_t kEscapes = counters::kLow * kRunEscape;
  if ((counters::LowestZero(s.head ^ kEscapes) | counters::LowestZero(s.tail ^ kEscapes)) != 0) return true;
  return length > 16 && std::memchr(stack + s.position + 16, kRunEscape, length - 16) != nullptr;
}

int CodeValue(unsigned value, unsigned flag, unsigned flagMode) {
  if (!flagMode) return static_cast<int>(value) - kEndCodeMode0;
  return flag ? static_cast<int>(value) : -1 - static_cast<int>(value);
}

enum class FastStop { kMore, kEnd, kDamaged };

// Decodes whole codes while input and room are plenty and no run escape is held, each string going
// out in one piece as the run-length stage would write it. It leaves unread a code whose string
// holds the escape or does not fit, for the careful path (spelling it again marks the same
// entries).
FastStop DecodeFast(Method10Workspace& ws, Model& shared, const uint8_t*& in, unsigned& bitPosition,
                    const uint8_t* inEnd, uint8_t*& out, uint8_t* outEnd, uint8_t& runByte) {
  Model model = shared;
  uint8_t* const stack = ws.StringStack.data();
  FastStop stop = FastStop::kMore;
  while (inEnd - in >= 8 && outEnd - out >= 16) {
    uint64_t word = LoadLittle64(in) >> bitPosition;
    unsigned flag = 1;
    unsigned used = 0;
    if (model.FlagMode) {
      flag = word & 1;
      word >>= 1;
      used = 1;
    }
    const unsigned width = flag ? model.CodeWidth : 8;
    const int code = CodeValue(static_cast<unsigned>(word & ((1u << width) - 1)), flag, model.FlagMode);
    Spelling s;
    if (code != 0 && Spell(ws.Dictionary, stack, model, code, s)) {
      const size_t length = kStackSize - s.position;
      if (length > static_cast<size_t>(outEnd - out) || HoldsEscape(stack, s, length)) break;
      if (length > 16) std::memcpy(out + 16, stack + s.position + 16, length - 16);
      StoreLittle64(out, s.head);
      StoreLittle64(out + 8, s.tail);
      out += length;
      runByte = stack[kStackSize - 1];
      AfterCode(model, ws.Dictionary, static_cast<int16_t>(code), static_cast<uint8_t>(s.head));
    } else {
      stop = code == 0 ? FastStop::kEnd : FastStop::kDamaged;
    }
    bitPosition += used + width;
    in += bitPosition >> 3;
    bitPosition &= 7;
    if (stop != FastStop::kMore) break;
  }
  shared = model;
  return stop;
}

}  // namespace

void InitMethod10(Method10Workspace& workspace) {
  workspace.Model = Model{};
  workspace.State = kCodeStart;
  workspace.FlagBit = 0;
  workspace.CurrentCode = 0;
  workspace.CodeBits = 0;
  workspace.BitsRead = 0;
  workspace.BitPosition = 0;
  workspace.FirstByte = 0;
  workspace.Pending = 0;
  workspace.RunEscape = 0;
  workspace.RunCopies = 0;
  // A run before any plain byte repeats a zero rather than what an earlier stream left.
  workspace.RunByte = 0;
  workspace.Dictionary.History.fill(0);
}

bool Method10SawEnd(const Method10Workspace& workspace) { return workspace.State == kFinishedAtEnd; }

int DecodeMethod10(const uint8_t* input, uint16_t& inputCount, uint8_t* output,
                   uint16_t& outputCount, Method10Workspace& ws, uint8_t lastChunk) {
  if (ws.State >= kFinished || outputCount == 0) {
    inputCount = 0;
    outputCount = 0;
    return ws.State >= kFinished ? 1 : 0;
  }
  Dictionary& dictionary = ws.Dictionary;
  uint8_t* const stack = ws.StringStack.data();
  // The counters live in locals for the whole call and go back to the workspace on suspending.
  Model model = ws.Model;
  const uint8_t* in = input;
  const uint8_t* const inEnd = input + inputCount;
  unsigned bitPosition = ws.BitPosition;
  uint8_t* out = output;
  uint8_t* const outEnd = output + outputCount;
  unsigned state = ws.State;
  unsigned flag = ws.FlagBit;
  unsigned codeBits = ws.CodeBits;
  unsigned bitsRead = ws.BitsRead;
  unsigned value = ws.CurrentCode;  // the bits of a code, then its code value
  int code = static_cast<int16_t>(ws.CurrentCode);
  uint8_t firstByte = static_cast<uint8_t>(ws.FirstByte);
  unsigned pending = ws.Pending;
  bool escape = ws.RunEscape != 0;
  unsigned runCopies = ws.RunCopies;
  uint8_t runByte = static_cast<uint8_t>(ws.RunByte);
  int result = 0;

  for (;;) {
    switch (state) {
      case kCodeStart:
        if (out == outEnd) {
          if (in == inEnd && lastChunk) goto finish;
          goto suspend;
        }
        if (!escape) {
          const FastStop stop = DecodeFast(ws, model, in, bitPosition, inEnd, out, outEnd, runByte);
          if (stop == FastStop::kEnd) goto endCode;
          if (stop == FastStop::kDamaged) goto finish;
          if (out == outEnd) break;
        }
        flag = 1;
        if (model.FlagMode) {
          if (in == inEnd) goto needInput;
          flag = (*in >> bitPosition) & 1;
          if (++bitPosition == 8) {
            bitPosition = 0;
            ++in;
          }
        }
        codeBits = flag ? model.CodeWidth : 8;
        bitsRead = 0;
        value = 0;
        state = kCodeBits;
        [[fallthrough]];
      case kCodeBits: {
        // The rest of the current byte first, then whole bytes, then the low bits of the last.
        while (bitsRead < codeBits) {
          if (in == inEnd) goto needInput;
          const unsigned take = std::min(8 - bitPosition, codeBits - bitsRead);
          value |= ((*in >> bitPosition) & ((1u << take) - 1)) << bitsRead;
          bitsRead += take;
          bitPosition += take;
          if (bitPosition == 8) {
            bitPosition = 0;
            ++in;
          }
        }
        code = CodeValue(value, flag, model.FlagMode);
        if (code == 0) goto endCode;
        Spelling spelling;
        if (!Spell(dictionary, stack, model, code, spelling)) goto finish;
        firstByte = static_cast<uint8_t>(spelling.head);
        pending = kStackSize - spelling.position;
      }
        state = kString;
        [[fallthrough]];
      case kString: {
        while (pending > 0) {
          if (out == outEnd) goto suspend;
          const uint8_t byte = stack[kStackSize - pending--];
          if (escape) {
            escape = false;
            if (byte == 0) {
              *out++ = kRunEscape;
            } else {
              runCopies = byte - 1u;  // the count includes the byte already written
              state = kRun;
              goto writeRun;
            }
          } else if (byte == kRunEscape) {
            escape = true;
          } else {
            *out++ = byte;
            runByte = byte;
          }
        }
        AfterCode(model, dictionary, static_cast<int16_t>(code), firstByte);
        state = kCodeStart;
        break;
      }
      case kRun:
      writeRun: {
        const unsigned copies = std::min<size_t>(runCopies, static_cast<size_t>(outEnd - out));
        std::memset(out, runByte, copies);
        out += copies;
        runCopies -= copies;
        if (runCopies > 0) goto suspend;
        state = kString;
        break;
      }
      default:
        goto finish;
    }
  }

needInput:
  if (lastChunk) goto finish;
suspend:
  ws.Model = model;
  ws.State = static_cast<uint8_t>(state);
  ws.FlagBit = static_cast<uint8_t>(flag);
  ws.CodeBits = static_cast<uint16_t>(codeBits);
  ws.BitsRead = static_cast<uint16_t>(bitsRead);
  ws.CurrentCode = static_cast<uint16_t>(state == kCodeBits ? value : static_cast<unsigned>(code));
  ws.BitPosition = static_cast<uint16_t>(bitPosition);
  ws.FirstByte = firstByte;
  ws.Pending = static_cast<uint16_t>(pending);
  ws.RunEscape = escape;
  ws.RunCopies = static_cast<uint16_t>(runCopies);
  ws.RunByte = runByte;
  result = 0;
  goto done;
endCode:
  in = inEnd;
  ws.State = kFinishedAtEnd;
  result = 1;
  goto done;
finish:
  ws.State = kFinished;
  result = 1;
done:
  inputCount = static_cast<uint16_t>(in - input);
  outputCount = static_cast<uint16_t>(out - output);
  return result;
}

}  // namespace meridune
