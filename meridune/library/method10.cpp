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

uint32_t LoadLittle32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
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
  unsigned position = 0;
  int result = 0;

  for (;;) {
    switch (state) {
      case kCodeStart:
        if (out == outEnd) {
          if (in == inEnd && lastChunk) goto finish;
          goto suspend;
        }
        if (inEnd - in >= 4) {  // the flag and a code of at most 13 bits lie in the next 4 bytes
          uint32_t word = LoadLittle32(in) >> bitPosition;
          unsigned used = 0;
          flag = 1;
          if (model.FlagMode) {
            flag = word & 1;
            word >>= 1;
            used = 1;
          }
          codeBits = flag ? model.CodeWidth : 8;
          value = word & ((1u << codeBits) - 1);
          bitPosition += used + codeBits;
          in += bitPosition >> 3;
          bitPosition &= 7;
          goto haveCode;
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
      case kCodeBits:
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
      haveCode:
        code = !model.FlagMode ? static_cast<int>(value) - kEndCodeMode0
                               : flag ? static_cast<int>(value) : -1 - static_cast<int>(value);
        if (code == 0) goto endCode;
        // The string goes onto the stack from its last byte down, so that it lies there in order.
        position = kStackSize;
        if (code > model.EntryTotal) {
          stack[--position] = 0xFF;  // an entry not made yet: what no packer writes
        } else {
          int entry = code;
          while (entry > 0) {
            // A chain longer than the stack is cyclic: only kMaxEntry entries exist.
            if (entry > model.EntryTotal || position == 1) goto finish;
            dictionary.UseCount[entry] = kUsedCount;
            stack[--position] = dictionary.Suffix[entry];
            entry = dictionary.Prefix[entry];
          }
          if (entry == 0) goto finish;
          stack[--position] = LiteralByte(static_cast<int16_t>(entry));
        }
        firstByte = stack[position];
        pending = kStackSize - position;
        state = kString;
        [[fallthrough]];
      case kString: {
        const uint8_t* next = stack + kStackSize - pending;
        if (pending > 0 && !escape && pending <= static_cast<size_t>(outEnd - out) &&
            std::memchr(next, kRunEscape, pending) == nullptr) {
          std::memcpy(out, next, pending);
          out += pending;
          runByte = stack[kStackSize - 1];
          pending = 0;
        }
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
