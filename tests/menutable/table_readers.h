// Independent readers of dBase tables (shapelib's dbfinfo and dbfdump, Python's dbfread), run on
// the host files behind a test machine's drives.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace menutable_test {

// Runs a host command (test fixtures only) and returns its standard output and error.
inline std::string RunHostCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return "popen failed";
  char chunk[4096];
  size_t n = 0;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
  pclose(pipe);
  return output;
}

inline std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// dbfinfo's summary line, "N Columns,  M Records in file".
inline std::string DbfInfoSummary(const std::string& path) {
  const std::string out = RunHostCommand("dbfinfo " + Quoted(path));
  const size_t at = out.find(" Columns");
  if (at == std::string::npos) return out;
  const size_t begin = out.rfind('\n', at) + 1;
  return out.substr(begin, out.find('\n', at) - begin);
}

// dbfdump's multiline dump; shapelib reports structural trouble as "... failed".
inline std::string DbfDump(const std::string& path) {
  return RunHostCommand("dbfdump -m -r " + Quoted(path));
}

// The field's raw value in each record of dbfdump's multiline dump, in record order.
inline std::vector<std::string> DbfDumpValues(const std::string& dump, const std::string& field) {
  std::vector<std::string> values;
  const std::string tag = "\n" + field + ": ";
  for (size_t at = dump.find(tag); at != std::string::npos; at = dump.find(tag, at + 1)) {
    const size_t begin = at + tag.size();
    values.push_back(dump.substr(begin, dump.find('\n', begin) - begin));
  }
  return values;
}

// One line per record as dbfread decodes it: "L a|b|c" for a live record, "* a|b|c" for a deleted
// one (deleted records come after the live ones).
inline std::vector<std::string> DbfReadRows(const std::string& path,
                                            const std::vector<std::string>& fields) {
  std::string command = "/usr/bin/python3 " BRIM_SOURCE_DIR "/tests/menutable/dbfread_rows.py " +
                        Quoted(path);
  for (const std::string& f : fields) command += " " + f;
  std::vector<std::string> rows;
  const std::string out = RunHostCommand(command);
  size_t begin = 0;
  for (size_t end; (end = out.find('\n', begin)) != std::string::npos; begin = end + 1) {
    rows.push_back(out.substr(begin, end - begin));
  }
  if (begin < out.size()) rows.push_back(out.substr(begin));
  return rows;
}

}  // namespace menutable_test
