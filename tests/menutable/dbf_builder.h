// Builds dBase III table files for tests from a field list and records given by field name.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace menutable_test {

struct TestField {
  std::string name;
  char type = 'C';
  uint8_t length = 1;
};

struct TestTable {
  explicit TestTable(std::vector<TestField> f) : fields(std::move(f)) {}

  std::vector<TestField> fields;
  std::vector<std::string> records;  // whole records, deletion flag included
  uint8_t version = 0x03;
  std::array<uint8_t, 3> date = {91, 4, 17};  // 1991-04-17
  size_t padBytes = 0;  // after the header's end byte

  size_t RecordLength() const {
    size_t length = 1;
    for (const TestField& f : fields) length += f.length;
    return length;
  }
  size_t HeaderLength() const { return 32 + 32 * fields.size() + 1 + padBytes; }

  // A blank record with the named fields set (values are blank-padded or cut to the field).
  std::string Record(const std::map<std::string, std::string>& values) const {
    std::string record(RecordLength(), ' ');
    size_t offset = 1;
    for (const TestField& f : fields) {
      if (auto it = values.find(f.name); it != values.end()) {
        record.replace(offset, f.length, (it->second + std::string(f.length, ' ')).substr(0, f.length));
      }
      offset += f.length;
    }
    return record;
  }
  void Add(const std::map<std::string, std::string>& values) { records.push_back(Record(values)); }

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> out(32, 0);
    out[0] = version;
    std::copy(date.begin(), date.end(), out.begin() + 1);
    auto put = [&](size_t at, uint64_t value, int size) {
      for (int i = 0; i < size; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(4, records.size(), 4);
    put(8, HeaderLength(), 2);
    put(10, RecordLength(), 2);
    for (const TestField& f : fields) {
      std::array<uint8_t, 32> d{};
      std::copy(f.name.begin(), f.name.end(), d.begin());
      d[11] = static_cast<uint8_t>(f.type);
      d[16] = f.length;
      out.insert(out.end(), d.begin(), d.end());
    }
    out.push_back(0x0D);
    out.insert(out.end(), padBytes, 0);
    for (const std::string& r : records) {
      if (r.size() != RecordLength()) throw std::logic_error("record of the wrong length");
      out.insert(out.end(), r.begin(), r.end());
    }
    out.push_back(0x1A);
    return out;
  }
};

// The menu table's layout: the fixed places of the menu record, with test lengths elsewhere.
inline TestTable MenuTable() {
  return TestTable({{"MENUID", 'C', 6},   {"MENUNAME", 'C', 30}, {"TYPE", 'C', 6},
                    {"PARMS", 'C', 1},    {"STATUS", 'C', 1},    {"DRIVE", 'C', 1},
                    {"PATH", 'C', 50},    {"STARTUP", 'C', 103}, {"HELPFILE", 'C', 15},
                    {"CONFIRM", 'L', 1},  {"MASK", 'C', 30}});
}

}  // namespace menutable_test
