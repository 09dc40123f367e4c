// docs/kit.md against the manifest reader: every statement and member field the page names is one
// that mklibrary's reader knows, and a member field written with the default the page gives reads
// as the same member as one without the field.
#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

#include "kit/library_manifest.h"
#include "tests/docs/doc_entries.h"
#include "tests/support/temp_machine.h"

namespace {

// The cells of the page's table rows whose first cell is a backticked manifest word.
struct ManifestRow {
  std::string entry;          // "library TEXT", "method="
  std::string defaultValue;   // the second cell of a member field's row
};

std::vector<ManifestRow> ManifestRows() {
  std::vector<ManifestRow> rows;
  std::istringstream lines(docs_test::Section(docs_test::ReadDoc("docs/kit.md"), "mklibrary"));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    const std::size_t close = line.find('`', 3);
    const std::size_t cell = line.find(" | ", close);
    const std::size_t cellEnd = line.find(" |", cell + 3);
    rows.push_back({line.substr(3, close - 3), line.substr(cell + 3, cellEnd - cell - 3)});
  }
  return rows;
}

class KitReference : public ::testing::Test {
 protected:
  // The reader's error for a manifest of these lines; empty when it reads them.
  std::string Read(const std::string& lines, kit::LibrarySpec& spec) {
    pc_.Write("C", "A.TXT", "a");
    pc_.Write("C", "TEST.LIB", lines + "\n");
    std::string error;
    kit::ReadLibraryManifest(pc_.Host("C") + "/TEST.LIB", spec, error);
    return error;
  }
  std::string ErrorOf(const std::string& lines) {
    kit::LibrarySpec spec;
    return Read(lines, spec);
  }

  TempMachine pc_;
};

bool RefusesTheName(const std::string& error) {
  return error.find("unknown") != std::string::npos || error.find("bad member option") != std::string::npos;
}

auto Fields(const kit::LibraryMember& m) {
  return std::tie(m.method, m.crcValid, m.attributes, m.date, m.time, m.groups, m.requiredGroups,
                  m.destination, m.defaultQueueFlags);
}

TEST_F(KitReference, TheReaderKnowsEveryDocumentedStatement) {
  int statements = 0;
  for (const ManifestRow& row : ManifestRows()) {
    if (row.entry.back() == '=') continue;
    ++statements;
    EXPECT_EQ(ErrorOf(row.entry).find("unknown statement"), std::string::npos) << row.entry << ": " << ErrorOf(row.entry);
  }
  EXPECT_GT(statements, 5);
  EXPECT_NE(ErrorOf("bogus TEXT").find("unknown statement"), std::string::npos);  // the check can fail
}

TEST_F(KitReference, EveryDocumentedMemberFieldReadsItsDocumentedDefault) {
  kit::LibrarySpec plain;
  ASSERT_EQ(Read("member A.TXT A.TXT", plain), "");
  int fields = 0;
  for (const ManifestRow& row : ManifestRows()) {
    if (row.entry.back() != '=') continue;
    ++fields;
    const bool none = row.defaultValue == "none";
    const std::string line = "member A.TXT A.TXT " + row.entry + (none ? "1" : row.defaultValue);
    kit::LibrarySpec spec;
    const std::string error = Read(line, spec);
    ASSERT_EQ(error, "") << line;
    if (!none) EXPECT_TRUE(Fields(spec.members.at(0)) == Fields(plain.members.at(0))) << line << " is no default";
  }
  EXPECT_GT(fields, 5);
  EXPECT_TRUE(RefusesTheName(ErrorOf("member A.TXT A.TXT bogus=1")));
}

}  // namespace
