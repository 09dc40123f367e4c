// make_error_texts SOURCE OUTPUT: writes listerrs.idx from its source of error texts.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "kit/error_text_writer.h"
#include "kit/message_catalogue.h"

// Carries one error string through parsing, conversion and writing, and runs each step only while
// it is empty. Returns 2 for a wrong call and 1 for a failure.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_error_texts SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_error_texts: cannot read %s\n", argv[1]);
    return 1;
  }
  std::ostringstream source;
  source << in.rdbuf();
  const kit::Catalogue catalogue = kit::ParseCatalogue(source.str());
  std::string error = catalogue.error;
  std::vector<std::uint8_t> file;
  if (error.empty()) {
    std::map<int, std::string> texts = kit::ErrorTextsOf(catalogue, error);
    if (error.empty()) file = kit::WriteErrorTextFile(texts, error);
    // An empty catalogue fails without a message, so one is given here.
    if (file.empty() && error.empty()) error = "no texts";
  }
  if (file.empty()) {
    std::fprintf(stderr, "make_error_texts: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // Opened only once the records exist, so a faulty source leaves an existing output untouched.
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // Also catches a failed open, after which write does nothing.
  if (!out) {
    std::fprintf(stderr, "make_error_texts: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
