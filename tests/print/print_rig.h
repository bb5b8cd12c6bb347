// Helpers of the printing tests: an editor on a test platform with a printer
// that records its job and can fail on purpose, scratch folders for page
// files, chart contents, and the printer stream read back as its commands.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/editor.h"
#include "model/model.h"
#include "platform/keys.h"
#include "printer/dot_matrix.h"
#include "support/polling_keyboard.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"
#include "ui/workspace.h"

namespace kestra::test {

// Records every byte and the job's begin and end; the tested send with the
// number failAtTested (1-based) and every tested send after it fail.
class RecordingPrinter : public Printer {
 public:
  std::vector<uint8_t> bytes;
  int failAtTested = 0;  // 0: never fails
  int tested = 0;
  int begins = 0, ends = 0;

  void begin() override {
    ++begins;
    bytes.clear();
    tested = 0;
  }
  bool sendTested(uint8_t b) override {
    ++tested;
    if (failAtTested && tested >= failAtTested) return false;
    bytes.push_back(b);
    return true;
  }
  void sendUntested(uint8_t b) override { bytes.push_back(b); }
  bool end() override {
    ++ends;
    return endSucceeds;
  }
  bool endSucceeds = true;
};

// Set up as after start-up; the editor prints to the recorder unless
// another printer is given.
struct PrintRig : EditorRig<PollingKeyboard, RecordingTone, FakeDisplay, RecordingPrinter> {
  RecordingPrinter& recorder = printer;

  explicit PrintRig(Printer* printerInstead = nullptr) : EditorRig(printerInstead) { start(); }

  // Types an answer at a prompt: digits, "-" and "." then Enter.
  void answer(std::string_view text) {
    for (char c : text) {
      uint8_t scan = 0x39;
      if (c >= '1' && c <= '9') scan = static_cast<uint8_t>(0x02 + (c - '1'));
      if (c == '0') scan = 0x0B;
      if (c == '-') scan = 0x0C;
      if (c == '.') scan = 0x34;
      keyboard.push(static_cast<uint8_t>(c), scan);
    }
    keyboard.push(kCharEnter, kScanEnter);
  }
  void pressEsc() { keyboard.push(kCharEsc, kScanEsc); }
};

// A folder of its own for one test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir() : path_(folder_.path().string()) {}
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  size_t fileCount() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(path_)) ++n;
    return n;
  }

 private:
  TempFolder folder_;
  std::string path_;
};

// Page files of the editor in the folder instead of the current directory.
inline void pageFilesIn(Editor& e, const ScratchDir& dir) {
  for (int i = 1; i <= kMaxPages; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "P%02d.$$$", i);
    e.pageFileName[i] = dir.file(name);
  }
}

// A page with a symbol in every cell and text on every line, varied by seed.
inline void fillPage(Editor& e, int seed) {
  for (int col = 1; col <= kCols; ++col)
    for (int row = 1; row <= kRows; ++row) {
      const int n = cellNumber(row, col);
      e.page.cellSymbol[row][col] = static_cast<SymbolCode>(1 + (seed * 7 + n * 11) % kSymbolCount);
      for (int k = 1; k <= kLinesPerCell; ++k) {
        std::string text = "X";
        for (int p = 2; p <= kLineLength; ++p) text += static_cast<char>('A' + (seed + n + k + p) % 26);
        e.page.cellText[n][k] = TextLine::of(text);
      }
    }
}

// The stream read back as its commands: "@", "A8", "L960" (with its column
// bytes skipped), "CR", "LF", and "?N" for any other byte N.
inline std::vector<std::string> commandsOf(const std::vector<uint8_t>& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == 13) {
      out.push_back("CR");
    } else if (s[i] == 10) {
      out.push_back("LF");
    } else if (s[i] == 27 && i + 1 < s.size() && s[i + 1] == '@') {
      out.push_back("@");
      i += 1;
    } else if (s[i] == 27 && i + 2 < s.size() && s[i + 1] == 'A') {
      out.push_back("A" + std::to_string(s[i + 2]));
      i += 2;
    } else if (s[i] == 27 && i + 3 < s.size() && s[i + 1] == 'L') {
      const size_t width = s[i + 2] + 256u * s[i + 3];
      out.push_back("L" + std::to_string(width));
      i += 3 + width;
    } else {
      out.push_back("?" + std::to_string(s[i]));
    }
  }
  return out;
}

inline int countOf(const std::vector<std::string>& commands, std::string_view what) {
  int n = 0;
  for (const auto& c : commands) n += c == what;
  return n;
}

// The pages the emulated printer makes of a stream.
inline std::vector<PrintedPage> paperOf(const std::vector<uint8_t>& stream) {
  DotMatrixPrinter paper;
  paper.feed(stream.data(), stream.size());
  paper.finish();
  return paper.pages();
}

}  // namespace kestra::test
