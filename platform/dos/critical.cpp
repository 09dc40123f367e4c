#include "platform/dos/critical.h"

#include "platform/dos/host_process.h"
#include "platform/machine/machine.h"
#include "platform/program.h"

namespace pc::dos {
namespace {

struct CriticalErrorRecord {
  CriticalErrorHandler handler;
  std::vector<CriticalEvent> events;
  ExtendedError last;
};

CriticalErrorRecord& Critical() {
  static CriticalErrorRecord record;
  return record;
}

// Class, suggested action and locus that 59h reports with each error.
ExtendedError Describe(uint16_t code) {
  ExtendedError e;
  e.code = code;
  e.locus = 2;  // block device
  switch (code) {
    case kFileNotFound: case kPathNotFound: case kNoMoreFiles:
      e.errorClass = 8, e.action = 3; break;  // not found, ask the user
    case kAccessDenied: case kWriteProtected:
      e.errorClass = 3, e.action = 3; break;  // authorization
    case kTooManyOpenFiles: case kNotEnoughMemory:
      e.errorClass = 1, e.action = 4, e.locus = 1; break;  // out of resource
    case kNotReady:
      e.errorClass = 9, e.action = 4; break;  // media, retry after a pause (as the handler shows)
    case kCrcError: case kSectorNotFound: case kSeekError: case kReadFault: case kWriteFault:
      e.errorClass = 11, e.action = 4; break;
    case kGeneralFailure:
      e.errorClass = 13, e.action = 4; break;
    case kFileExists:
      e.errorClass = 12, e.action = 3; break;  // already exists
    case kInvalidDrive:
      e.errorClass = 8, e.action = 3; break;
    default:
      e.errorClass = 7, e.action = 4, e.locus = 1; break;  // application error
  }
  return e;
}

}  // namespace

uint16_t Failed(uint16_t code) {
  Critical().last = Describe(code);
  return code;
}

ExtendedError GetExtendedError() { return Critical().last; }

void SetCriticalErrorHandler(CriticalErrorHandler handler) {
  Critical().handler = std::move(handler);
}

bool HasCriticalErrorHandler() { return static_cast<bool>(Critical().handler); }

CriticalErrorHandler GetCriticalErrorHandler() { return Critical().handler; }

const std::vector<CriticalEvent>& CriticalEvents() { return Critical().events; }
void ClearCriticalEvents() { Critical().events.clear(); }

uint16_t CriticalCodeError(uint8_t code) { return static_cast<uint16_t>(code) + kWriteProtected; }

CriticalOutcome RaiseCriticalError(uint8_t drive, bool write, uint8_t code) {
  auto& r = Critical();
  const auto& dos = pc::machine::Machine().dos;
  bool before310 = dos.major < 3 || (dos.major == 3 && dos.minor < 10);
  CriticalError e;
  e.ah = static_cast<uint8_t>((write ? 0x01 : 0x00) | 0x06);  // data area
  if (!before310) e.ah |= 0x38;  // fail, retry and ignore allowed
  e.drive = drive;
  e.errorCode = code;
  e.extendedError = CriticalCodeError(code);
  r.last = Describe(e.extendedError);
  CriticalAnswer answer = r.handler ? r.handler(e) : CriticalAnswer::kFail;
  if (answer != CriticalAnswer::kIgnore && answer != CriticalAnswer::kRetry &&
      answer != CriticalAnswer::kAbort && answer != CriticalAnswer::kFail) {
    answer = CriticalAnswer::kFail;  // a handler that returns nonsense: the safe answer
  }
  r.events.push_back({drive, code, write, answer});
  r.last = Describe(e.extendedError);
  switch (answer) {
    case CriticalAnswer::kRetry: return CriticalOutcome::kRetry;
    case CriticalAnswer::kIgnore: return CriticalOutcome::kIgnore;
    case CriticalAnswer::kFail:
      if (!before310) return CriticalOutcome::kFail;
      [[fallthrough]];  // DOS before 3.10 knows no fail: the program ends
    case CriticalAnswer::kAbort:
      ReportTerminationType(kEndedByCriticalError);  // to a parent that waits for this program
      pc::AbortProgram(kCriticalAbortExitCode);
  }
  return CriticalOutcome::kFail;
}

}  // namespace pc::dos
