/*
 * Loads record 1 of the globals table and the whole interface image into memory, lets drive
 * letters be changed there, and writes both back. For each of the two the order is open, read,
 * change, write, close; PropagateDrive alters only the buffers, so its changes reach the disk when
 * the Write functions run. A failed read closes its file again, and the empty pointer or handle
 * then marks that file as unavailable.
 */
#include "tools/menutable/system_globals.h"

#include <algorithm>
#include <string>

#include "tools/menutable/console_text.h"
#include "tools/menutable/menu_captions.h"

namespace menutable {
namespace {

namespace dos = pc::dos;

// The pointer is set to null explicitly, so that it reads as closed however DbfClose takes its
// argument.
void CloseGlobalsTable(SystemGlobals& globals) {
  if (DbfClose(std::move(globals.table)) != 0) Print("ERROR closing x2systgl.dbf\n");
  globals.table = nullptr;
}

}  // namespace

int OpenSystemGlobals(SystemGlobals& globals) {
  globals.table = DbfOpen(kSystemGlobalsPath);
  if (!globals.table) {
    Print("ERROR - can't open c:\\tempxj\\x2systgl.dbf\n");
    return 1;
  }
  return 0;
}

int ReadSystemGlobals(SystemGlobals& globals) {
  globals.record.assign(globals.table->recordLength, 0);
  if (DbfReadRecord(*globals.table, 1, globals.record) != 0) {
    Print("ERROR: can't read x2systgl.dbf record #1\n");
    CloseGlobalsTable(globals);
    return 1;
  }
  return 0;
}

int WriteSystemGlobals(SystemGlobals& globals) {
  if (DbfWriteRecord(*globals.table, 1, globals.record) != 0) {
    Print("ERROR: can't write x2systgl record #1\n");
    return 1;
  }
  return 0;
}

int CloseSystemGlobals(SystemGlobals& globals) {
  const int result = DbfClose(std::move(globals.table));
  globals.table = nullptr;
  if (result != 0) Print("ERROR closing x2systgl.dbf\n");
  return result;
}

// The image is binary: opened as a handle, it is read and written byte for byte.
int OpenInterfaceFile(InterfaceImage& image) {
  dos::Handle handle = 0;
  if (dos::OpenFile(kInterfaceFilePath, dos::kOpenReadWrite, handle) != dos::kOk) {
    Print("ERROR - can't open c:\\tempxj\\x2intrfc.dat\n");
    return 1;
  }
  image.file = handle;
  return 0;
}

int ReadInterfaceFile(InterfaceImage& image) {
  image.image.assign(kInterfaceImageSize, 0);
  size_t done = 0;
  // A file shorter than kInterfaceImageSize counts as a failed read, because slots are later
  // copied to fixed places in the full image.
  if (dos::ReadFile(*image.file, image.image, done) != dos::kOk || done != image.image.size()) {
    Print("ERROR: can't read x2Interface.dat\n");
    CloseInterfaceFile(image);
    return 1;
  }
  return 0;
}

int WriteInterfaceFile(InterfaceImage& image) {
  uint32_t position = 0;
  size_t done = 0;
  // Reading left the file position behind the image; without going back to 0 the write would land
  // after the old content.
  if (dos::SeekFile(*image.file, 0, dos::kSeekStart, position) != dos::kOk ||
      dos::WriteFile(*image.file, image.image, done) != dos::kOk || done != image.image.size()) {
    Print("ERROR: can't write x2intrfc.dat\n");
    return 1;
  }
  return 0;
}

int CloseInterfaceFile(InterfaceImage& image) {
  // The state is cleared before closing, so the handle is not used again even when the close
  // fails.
  const dos::Handle handle = *image.file;
  image.file.reset();
  image.image.clear();
  if (dos::CloseFile(handle) != dos::kOk) {
    Print("ERROR closing x2intrfc.dat\n");
    return 1;
  }
  return 0;
}

int FindGlobalsField(const SystemGlobals& globals, std::string_view name) {
  const auto place = DbfFindField(*globals.table, name);
  return place ? static_cast<int>(place->offset) : -1;
}

void PropagateDrive(SystemGlobals& globals, InterfaceImage& image, std::string_view caption,
                    char drive) {
  std::string key;
  const int row = LookupMenuDirectoryKey(caption, key);
  if (row < 0) return;
  const int offset = FindGlobalsField(globals, key);
  // A checked header puts every field inside the record; the last one may still be empty.
  if (offset < 0 || static_cast<size_t>(offset) >= globals.record.size()) {
    Print("Error - database structure is invalid\n");
    Print("Error - FldName is invalid - " + key + "\n");
    return;
  }
  // The byte is set in the record first, so that the slot copied next already carries the new
  // drive. Without an open image only the record changes.
  globals.record[offset] = static_cast<uint8_t>(drive);
  if (image.file) CopyToInterfaceSlot(globals, image, row, static_cast<size_t>(offset));
}

void CopyToInterfaceSlot(const SystemGlobals& globals, InterfaceImage& image, int row,
                         size_t offset) {
  // The slot is filled whole or left alone: with 50-byte slots and a 300-byte record, offset 250
  // copies bytes 250 to 299, and offset 251 is refused.
  if (offset + kInterfaceSlotLength > globals.record.size()) {
    Print("Error - x2systgl.dbf field too short for x2intrfc.dat slot " + std::to_string(row) +
          "\n");
    return;
  }
  std::copy_n(globals.record.begin() + static_cast<std::ptrdiff_t>(offset), kInterfaceSlotLength,
              image.image.begin() + static_cast<std::ptrdiff_t>(kInterfaceSlotOffsets[row]));
}

}  // namespace menutable
