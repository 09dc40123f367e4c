// Helpers for tests that run a program in a tmux pane and read the pane back: a shell command's
// output, the pane's cells with their colours (capture-pane -e), and a deadline-bound wait for text.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/bios/cp437.h"

inline std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct PaneCell {
  char32_t glyph = U' ';
  int foreground = -1;  // terminal colour number; -1 when the pane did not say
  int background = -1;
  bool bold = false, underline = false, reverse = false;
};

// Reads capture-pane -e output: UTF-8 text with SGR colour sequences.
inline std::vector<std::vector<PaneCell>> ParsePane(const std::string& capture) {
  std::vector<std::vector<PaneCell>> rows(1);
  int fg = 7, bg = 0;
  bool bold = false, underline = false, reverse = false;
  size_t i = 0;
  while (i < capture.size()) {
    char ch = capture[i];
    if (ch == '\n') {
      rows.emplace_back();
      ++i;
    } else if (ch == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = capture.find_first_of("ABCDEFGHJKSTfmhl", i + 2);
      std::string params = capture.substr(i + 2, end - i - 2);
      if (capture[end] == 'm') {
        std::vector<int> ps;
        std::stringstream in(params);
        std::string p;
        while (std::getline(in, p, ';')) ps.push_back(p.empty() ? 0 : std::stoi(p));
        if (ps.empty()) ps.push_back(0);
        for (size_t k = 0; k < ps.size(); ++k) {
          int v = ps[k];
          if (v == 0) fg = 7, bg = 0, bold = underline = reverse = false;
          else if (v == 1) bold = true;
          else if (v == 4) underline = true;
          else if (v == 7) reverse = true;
          else if (v == 22) bold = false;
          else if (v == 24) underline = false;
          else if (v == 27) reverse = false;
          else if (v >= 30 && v <= 37) fg = v - 30;
          else if (v >= 90 && v <= 97) fg = v - 90 + 8;
          else if (v == 39) fg = 7;
          else if (v >= 40 && v <= 47) bg = v - 40;
          else if (v >= 100 && v <= 107) bg = v - 100 + 8;
          else if (v == 49) bg = 0;
          else if ((v == 38 || v == 48) && k + 2 < ps.size() && ps[k + 1] == 5) {
            (v == 38 ? fg : bg) = ps[k + 2];
            k += 2;
          }
        }
      }
      i = end + 1;
    } else {
      PaneCell cell;
      cell.glyph = pc::bios::NextUtf8(capture, &i);
      cell.foreground = fg;
      cell.background = bg;
      cell.bold = bold;
      cell.underline = underline;
      cell.reverse = reverse;
      rows.back().push_back(cell);
    }
  }
  return rows;
}

// Polls the pane of the tmux command prefix (no sleeping) until it shows the text, or ten seconds
// pass; returns the last capture.
inline std::string WaitForPane(const std::string& tmux, const std::string& text, bool withColours = false) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string pane;
  while (std::chrono::steady_clock::now() < deadline) {
    pane = Shell(tmux + "capture-pane -p" + (withColours ? " -e" : "") + " 2>/dev/null");
    if (pane.find(text) != std::string::npos) return pane;
  }
  ADD_FAILURE() << "the pane never showed \"" << text << "\":\n" << pane;
  return pane;
}
