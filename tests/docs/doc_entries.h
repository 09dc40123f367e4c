// Reading the entries of the pages in docs/: a section is the text under a "## " heading up to the
// next one; its entries are the names in backticks on its "### " heading lines and in the first
// cell of its table rows. "`[X0]` ... `[X9]`" in an entry stands for the ten names X0 to X9.
#pragma once
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace docs_test {

inline std::string ReadDoc(const std::string& relativePath) {
  std::ifstream in(std::string(BRIM_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The section's text, without its heading; empty when the page has no such section.
inline std::string Section(const std::string& page, const std::string& heading) {
  const std::string marker = "\n## " + heading + "\n";
  std::size_t start = page.find(marker);
  if (start == std::string::npos) return "";
  start += marker.size();
  std::size_t end = page.find("\n## ", start);
  return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

inline std::set<std::string> BacktickedNames(const std::string& text) {
  std::set<std::string> names;
  static const std::regex name("`([^`]+)`");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it)
    names.insert((*it)[1]);
  static const std::regex range("`([^`]*)0(\\]?)` \\.\\.\\. `([^`]*)9(\\]?)`");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), range); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[1] != m[3] || m[2] != m[4]) continue;
    for (char digit = '1'; digit <= '8'; ++digit) names.insert(m[1].str() + digit + m[2].str());
  }
  return names;
}

// The names that the section's "### " headings and first table cells give.
inline std::set<std::string> EntryNames(const std::string& section) {
  std::set<std::string> names;
  std::istringstream lines(section);
  for (std::string line; std::getline(lines, line);) {
    std::string entry;
    if (line.rfind("### ", 0) == 0) entry = line;
    else if (line.rfind("| ", 0) == 0) entry = line.substr(0, line.find(" |", 1));
    for (const std::string& name : BacktickedNames(entry)) names.insert(name);
  }
  return names;
}

// The rows of the section's two-column table whose first cell is a number: number -> second cell.
inline std::map<int, std::string> NumberedRows(const std::string& section) {
  std::map<int, std::string> rows;
  static const std::regex row(R"(^\| (\d+) \| (.*) \|$)");
  std::istringstream lines(section);
  std::smatch m;
  for (std::string line; std::getline(lines, line);)
    if (std::regex_match(line, m, row)) rows[std::stoi(m[1])] = m[2];
  return rows;
}

}  // namespace docs_test
