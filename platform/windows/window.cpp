/*
 * Imitates the window, dialog and message calls of Windows without drawing anything: each window
 * is a record in one shared state, and many calls add a line to an event log that EventLog
 * returns. StartWindows resets that state. Classes must be registered before CreateWindow and
 * templates added before CreateDialog or DialogBox, since both are looked up by name. Window and
 * dialog procedures are called directly, from SendMessage, DestroyWindow and the dialog functions,
 * while the queue serves GetMessage.
 */
#include "platform/windows/window.h"

#include <deque>
#include <map>
#include <optional>

#include "platform/dos/console.h"
#include "platform/program.h"
#include "platform/windows/names.h"

namespace pc::windows {
namespace {

// Serves windows and dialogs alike; isDialog tells which of the two procedure pointers applies.
struct WindowRecord {
  bool isDialog = false;
  std::string name;  // the class of a window, the template of a dialog
  std::string text;  // title or caption
  WNDPROC procedure = nullptr;
  DLGPROC dialogProcedure = nullptr;
  std::map<int, std::string> items;
  // Stays empty until EndDialog is called, so DialogBox can tell an explicit result of 0 from no
  // result.
  std::optional<int> dialogResult;
};

struct WindowsState {
  std::vector<WNDCLASS> classes;
  std::vector<DialogTemplate> dialogs;
  std::map<HWND, WindowRecord> windows;
  // Starts at 1 because handle 0 means no window.
  HWND nextHandle = 1;
  std::deque<MSG> queue;
  HWND capture = 0;
  HCURSOR cursor = 1;  // the arrow
  std::vector<std::string> log;
};

WindowsState& State() {
  static WindowsState state;
  return state;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

void Record(std::string event) { State().log.push_back(std::move(event)); }

// The pointer stays good while a procedure opens other windows, since a map does not move its
// entries, but not after DestroyWindow erases this one.
WindowRecord* Find(HWND window) {
  auto found = State().windows.find(window);
  return found == State().windows.end() ? nullptr : &found->second;
}

// How the log names a window: "window <class>" or "dialog <template>".
std::string Describe(HWND window) {
  WindowRecord* record = Find(window);
  if (!record) return "none";
  return (record->isDialog ? "dialog " : "window ") + record->name;
}

// The numbers are the handles that LoadCursor gives out.
std::string CursorName(HCURSOR cursor) {
  switch (cursor) {
    case 0: return "none";
    case 1: return "arrow";
    case 3: return "wait";
    default: return std::to_string(cursor);
  }
}

const DialogTemplate* FindDialogTemplate(std::string_view name) {
  for (const DialogTemplate& dialog : State().dialogs)
    if (SameName(dialog.name, name)) return &dialog;
  return nullptr;
}

HWND OpenDialog(std::string_view templateName, DLGPROC procedure, const char* how) {
  const DialogTemplate* dialog = FindDialogTemplate(templateName);
  if (!dialog) return 0;
  WindowRecord record;
  record.isDialog = true;
  record.name = dialog->name;
  record.text = dialog->caption;
  record.dialogProcedure = procedure;
  std::string event = std::string(how) + " " + dialog->name + " " + Quoted(dialog->caption);
  for (const DialogItem& item : dialog->items) {
    // An item with a negative id appears in the log but is not stored, so SetDlgItemText cannot
    // reach it.
    if (item.id >= 0) record.items[item.id] = item.text;
    event += " " + Quoted(item.text);
  }
  HWND handle = State().nextHandle++;
  // The record must be stored before WM_INITDIALOG goes out, because the procedure may already
  // call SetDlgItemText on this handle.
  State().windows[handle] = std::move(record);
  Record(std::move(event));
  if (procedure) procedure(handle, WM_INITDIALOG, 0, 0);
  return handle;
}

}  // namespace

void StartWindows() { State() = WindowsState{}; }

const std::vector<std::string>& EventLog() { return State().log; }

bool RegisterClass(const WNDCLASS& windowClass) {
  for (const WNDCLASS& known : State().classes)
    if (SameName(known.lpszClassName, windowClass.lpszClassName)) return false;
  // Refusing a null procedure here lets SendMessage and DestroyWindow call a window's procedure
  // without a check.
  if (windowClass.lpszClassName.empty() || !windowClass.lpfnWndProc) return false;
  State().classes.push_back(windowClass);
  Record("RegisterClass " + windowClass.lpszClassName);
  return true;
}

HICON LoadIcon(HINSTANCE, std::string_view) { return 0; }

HCURSOR LoadCursor(HINSTANCE, int cursorId) {
  if (cursorId == IDC_ARROW) return 1;
  if (cursorId == IDC_WAIT) return 3;
  return 0;
}

HBRUSH GetStockObject(int object) { return object == WHITE_BRUSH ? 1 : 0; }

HWND CreateWindow(std::string_view className, std::string_view title, uint32_t, int, int, int, int,
                  HWND, HMENU, HINSTANCE) {
  for (const WNDCLASS& known : State().classes) {
    if (!SameName(known.lpszClassName, className)) continue;
    WindowRecord record;
    record.name = known.lpszClassName;
    record.text = title;
    record.procedure = known.lpfnWndProc;
    HWND handle = State().nextHandle++;
    State().windows[handle] = std::move(record);
    Record("CreateWindow " + known.lpszClassName + " " + Quoted(title));
    return handle;
  }
  return 0;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = Find(window);
  if (!record) return 0;
  // A dialog procedure returns bool, so the caller gets 1 or 0; a dialog without a procedure gives
  // 0.
  if (record->isDialog)
    return record->dialogProcedure && record->dialogProcedure(window, message, wParam, lParam);
  return record->procedure(window, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

bool DestroyWindow(HWND window) {
  WindowRecord* record = Find(window);
  if (!record) return false;
  // Logged while the record still exists, as Describe would otherwise say "none".
  Record("DestroyWindow " + Describe(window));
  // The window is still in the map here, so its procedure can use the handle while handling
  // WM_DESTROY. Dialogs get no such message.
  if (!record->isDialog) record->procedure(window, WM_DESTROY, 0, 0);
  State().windows.erase(window);
  if (State().capture == window) State().capture = 0;
  return true;
}

bool ShowWindow(HWND window, int showState) {
  if (!Find(window)) return false;
  Record("ShowWindow " + Describe(window) + " " + std::to_string(showState));
  return true;
}

void UpdateWindow(HWND) {}

void SetWindowText(HWND window, std::string_view text) {
  WindowRecord* record = Find(window);
  if (!record) return;
  record->text = text;
  Record("SetWindowText " + Describe(window) + " " + Quoted(text));
}

void SetDlgItemText(HWND dialog, int item, std::string_view text) {
  WindowRecord* record = Find(dialog);
  // Only items that came from the template can be set; an unknown id is ignored and not logged.
  if (!record || !record->isDialog || !record->items.count(item)) return;
  record->items[item] = text;
  Record("SetDlgItemText " + Describe(dialog) + " " + std::to_string(item) + " " + Quoted(text));
}

void PostQuitMessage(int exitCode) {
  MSG quit;
  quit.message = WM_QUIT;
  quit.wParam = static_cast<WPARAM>(exitCode);
  State().queue.push_back(quit);
  Record("PostQuitMessage " + std::to_string(exitCode));
}

bool GetMessage(MSG& message, HWND, UINT, UINT) {
  // An empty queue ends the message loop instead of waiting: the caller gets WM_QUIT with wParam
  // 0. After PostQuitMessage(3) the queued message is returned instead, with 3 in wParam.
  if (State().queue.empty()) {
    message = MSG{};
    message.message = WM_QUIT;
    return false;
  }
  message = State().queue.front();
  State().queue.pop_front();
  return message.message != WM_QUIT;
}

bool TranslateMessage(const MSG&) { return false; }

LRESULT DispatchMessage(const MSG& message) {
  return SendMessage(message.hwnd, message.message, message.wParam, message.lParam);
}

void AddDialogResource(const DialogTemplate& dialog) { State().dialogs.push_back(dialog); }

DLGPROC MakeProcInstance(DLGPROC procedure, HINSTANCE) { return procedure; }

void FreeProcInstance(DLGPROC) {}

HWND CreateDialog(HINSTANCE, std::string_view templateName, HWND, DLGPROC procedure) {
  return OpenDialog(templateName, procedure, "CreateDialog");
}

// Runs the dialog as if the user pressed OK at once. OpenDialog sends WM_INITDIALOG, then the
// procedure gets one WM_COMMAND with IDOK, and the result is read before DestroyWindow erases the
// record. A missing template gives -1.
int DialogBox(HINSTANCE, std::string_view templateName, HWND, DLGPROC procedure) {
  HWND dialog = OpenDialog(templateName, procedure, "DialogBox");
  if (!dialog) return -1;
  if (procedure) procedure(dialog, WM_COMMAND, IDOK, 0);
  std::optional<int> result = Find(dialog)->dialogResult;
  DestroyWindow(dialog);
  // A procedure that never called EndDialog counts as answered with IDOK.
  return result.value_or(IDOK);
}

void EndDialog(HWND dialog, int result) {
  WindowRecord* record = Find(dialog);
  // Only notes the result; the record stays until DestroyWindow, so the procedure can go on using
  // the dialog after this call.
  if (record && record->isDialog) record->dialogResult = result;
}

HWND SetCapture(HWND window) {
  HWND previous = State().capture;
  State().capture = window;
  Record("SetCapture " + Describe(window));
  return previous;
}

void ReleaseCapture() {
  State().capture = 0;
  Record("ReleaseCapture");
}

// Returns the cursor it replaces so the caller can restore it: the first SetCursor(3) after a
// start returns 1, the arrow.
HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = State().cursor;
  State().cursor = cursor;
  Record("SetCursor " + CursorName(cursor));
  return previous;
}

// Does not wait for an answer: the text goes to the DOS console and the reply is IDOK, whichever
// buttons were asked for.
int MessageBox(HWND, std::string_view text, std::string_view caption, UINT) {
  Record("MessageBox " + Quoted(caption) + " " + Quoted(text));
  dos::ConsoleWrite(std::string(caption) + ": " + std::string(text) + "\r\n");
  return IDOK;
}

void ExitWindows(uint32_t returnCode, UINT reserved) {
  Record("ExitWindows " + std::to_string(returnCode) + " " + std::to_string(reserved));
  // A DOS exit code is one byte, so 0x0142 ends the program with 0x42. EndProgram throws, so
  // control does not come back to the caller.
  EndProgram(static_cast<int>(returnCode & 0xFF));
}

}  // namespace pc::windows
