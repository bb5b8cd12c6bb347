// The whole program driven by long random key sequences from fixed seeds, in
// a scratch folder, with the invariants checked every time it reads a key:
//
// - at every key wait: every cell holds a code 1..30 (working page and ERASE
//   copy), every text line starts with "X" and holds no control character,
//   the page-file table is a permutation of the 20 names, 1 <= currentPage <=
//   pageCount <= 20, the cell cursor and its pixel corner agree;
// - when the editor waits at its loop: exactly one cell is highlighted, the
//   cursor's, and every other cell shows its symbol's picture; the zoom window
//   shows the current cell with its texts and text cursor; the status and
//   hotkey lines are back;
// - after a SAVE without a disk error the file holds the chart page for page;
//   after a LOAD without one the chart's pages stand from the current page on
//   and the other pages are untouched, so a saved chart loads back as saved;
// - a model of the undo history, fed with the chart as SAVE writes it at every
//   wait of the loop: a key that changes the chart is one step (characters
//   typed into one field join until the cursor leaves it); after Ctrl+Z the
//   chart is the one from before the undone step, after Ctrl+Y the one after
//   it, nothing left to undo or redo beeps, and chartSaved says whether the
//   chart is the one last saved.
//
// Keys are written as kestra-replay tokens; on a failure the whole sequence is
// written out as a replay script that reproduces it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/control_loop.h"
#include "frontends/headless/script.h"
#include "chart/page_record.h"
#include "model/editor.h"
#include "model/model.h"
#include "platform/files.h"
#include "store/page_store.h"
#include "support/temp_folder.h"
#include "support/invariants.h"
#include "support/test_platform.h"
#include "symbols/catalogue.h"
#include "symbols/draw.h"
#include "ui/cursor.h"
#include "ui/workspace.h"
#include "ui/zoom_view.h"

namespace kestra {
namespace {

// The storm ran out of keys and the program did not end by itself.
struct StormEnd {};
// An invariant broke; already reported.
struct StormAbort {};

std::string readFile(const std::string& path) { return test::fileBytes(path).value_or("<missing>"); }

// A chart file cut into its header count and page records, as the field
// table says where the text lines are; false when it is not that shape.
bool splitChart(const std::string& bytes, const TextFieldTable& fields, int want, long& count,
                std::vector<std::string>& records) {
  size_t p = 0;
  auto line = [&](std::string& out) {
    const size_t end = bytes.find("\r\n", p);
    if (end == std::string::npos) return false;
    out = bytes.substr(p, end - p + 2);
    p = end + 2;
    return true;
  };
  auto number = [](const std::string& l, long& v) {
    char* end = nullptr;
    v = std::strtol(l.c_str(), &end, 10);
    return end != l.c_str() && l[0] == ' ' && *end == ' ' && end[1] == '\r';
  };
  std::string l;
  if (!line(l) || !number(l, count)) return false;
  records.clear();
  for (int r = 0; r < want; ++r) {
    std::string record;
    for (int n = 1; n <= kCells; ++n) {
      long code = 0;
      if (!line(l) || !number(l, code) || code < 1 || code > kSymbolCount) return false;
      record += l;
      if (fieldCount(fields, static_cast<SymbolCode>(code)) > 0) {
        if (!line(l)) return false;
        record += l;
      }
    }
    records.push_back(record);
  }
  return true;
}

class Storm;

// The message is built only when the check fails.
#define STORM_EXPECT(ok, what) \
  do {                         \
    if (!(ok)) fail(what);     \
  } while (0)

// Types the storm's keys with a person's timing, like the replay keyboard: a
// key is typed only when the program blocks for one; polls see only keys
// typed ahead; the Shift bits are those of the last key typed.
class StormKeyboard : public Keyboard {
 public:
  explicit StormKeyboard(Storm& storm) : storm_(storm) {}
  RawKey readKey() override;
  std::optional<RawKey> pollKey() override;
  std::optional<RawKey> pollKeyWithin(int) override { return pollKey(); }
  RawKey waitFreshKey() override;
  int shiftFlags() override { return shift_; }
  // The editor loop asks this right before and right after it reads a key,
  // and nothing else does: that is how a read is known to be the loop's.
  bool takeCloseRequest() override {
    if (justReadAtLoop_)
      justReadAtLoop_ = false;
    else
      atLoop_ = true;
    return false;
  }

  void typeIn(const ScriptKey& k) {
    buffer_.push_back(k.key);
    shift_ = k.shift;
  }
  bool bufferEmpty() const { return buffer_.empty(); }

 private:
  RawKey take();
  Storm& storm_;
  std::deque<RawKey> buffer_;
  int shift_ = 0;
  bool atLoop_ = false;
  bool justReadAtLoop_ = false;
};

class Storm {
 public:
  Storm(unsigned seed, int keys) : seed_(seed), rng_(seed), keysLeft_(keys) { buildPictures(); }

  // Runs the program from its title screen until QUIT ends it.
  void run() {
    try {
      runControlLoop(e);
      fail("runControlLoop returned");
    } catch (const ProgramEnd&) {
      if (!quitting_) fail("the program ended although QUIT was not asked for");
    } catch (const StormEnd&) {
      fail("the program never came back to its loop to be quit");
    } catch (const StormAbort&) {
    }
  }

  // The program blocks for a key: check, then type the next key (or group).
  void blocked(bool atLoop) {
    ++waits_;
    if (atLoop) started_ = true;
    if (started_) checkAlways();
    if (atLoop) {
      ++loopWaits_;
      innerWaits_ = 0;
      // A command that took fewer keys than planned is not checked.
      if (!queue_.empty()) pending_.kind = Pending::None;
      checkAtLoop();
      checkUndo();
      if (quitting_ && ++quitTries_ > 50) fail("QUIT does not end the program");
      if (queue_.empty()) nextAction();
    } else if (++innerWaits_ > 2000) {
      fail("the program keeps asking for keys outside its loop");
    }
    if (queue_.empty()) queue_.push_back({innerKey()});
    const std::vector<std::string> group = queue_.front();
    queue_.pop_front();
    if (atLoop) lastAction_ = actionOf(group);
    typeGroup(group);
  }

  // The editor loop read a key without waiting for it (typed ahead).
  void readAtLoopWithoutWait() { lastAction_.act = Act::Unknown; }

  int loopWaits() const { return loopWaits_; }
  int savesChecked() const { return savesChecked_; }
  int loadsChecked() const { return loadsChecked_; }
  int pageFilesChecked() const { return pageFilesChecked_; }
  int undosChecked() const { return undosChecked_; }
  int redosChecked() const { return redosChecked_; }
  int deepestUndo() const { return deepestUndo_; }
  int waits() const { return waits_; }
  bool failed() const { return failed_; }

  Screen screen;
  StormKeyboard keyboard{*this};
  test::RecordingTone tone;
  test::FakeDisplay display;
  MemoryPrinter printer;
  Editor e{Platform{screen, keyboard, tone, display, printer}};

 private:
  struct Pending {
    enum Kind { None, Save, Load } kind = None;
    std::string typed;
    std::string fileBytes;
    int page = 1, count = 1;
    std::vector<std::string> records;  // pages 1..count before the command
  };

  // ---- reporting ----

  [[noreturn]] void fail(const std::string& what) {
    failed_ = true;
    std::ostringstream script;
    script << "# key storm, seed " << seed_ << "; run with kestra-replay in an empty folder\n";
    for (size_t i = 0; i < tokens_.size(); ++i) script << tokens_[i] << ((i + 1) % 12 == 0 ? "\n" : " ");
    script << "\n";
    const std::string path = scriptDir_ + "/key_storm_seed" + std::to_string(seed_) + ".txt";
    std::ofstream(path) << script.str();
    std::ostringstream last;
    for (size_t i = tokens_.size() > 30 ? tokens_.size() - 30 : 0; i < tokens_.size(); ++i) last << tokens_[i] << ' ';
    ADD_FAILURE() << "seed " << seed_ << ", after " << tokens_.size() << " keys: " << what
                  << "\n  page " << e.st.currentPage << " of " << e.st.pageCount << ", cell ("
                  << e.st.cursorRow << ", " << e.st.cursorCol << ")\n  last keys: " << last.str()
                  << "\n  replay script: " << path;
    throw StormAbort{};
  }

 public:
  std::string scriptDir_ = ".";

 private:
  // ---- invariants ----

  void checkAlways() {
    const std::string broken = test::brokenInvariant(e);
    STORM_EXPECT(broken.empty(), broken);
    for (int n = 1; n <= kRecoverSlot; ++n)
      for (int k = 1; k <= kLinesPerCell; ++k) {
        checkLine(e.page.cellText[n][k], n, k);
        if (n <= kCells) checkLine(e.erasedText[n][k], n, k);
      }
  }

  // Keys type only printable characters into a line.
  void checkLine(const TextLine& line, int n, int k) {
    bool ok = true;
    for (int p = 2; p <= kLineLength; ++p) ok = ok && line.at(p) >= 32;
    STORM_EXPECT(ok, "text line " + std::to_string(k) + " of cell " + std::to_string(n) + " is broken: '" +
                   std::string(line.all()) + "'");
  }

  void checkAtLoop() {
    const EditorState& st = e.st;
    STORM_EXPECT(st.currentCell == cellNumber(st.cursorRow, st.cursorCol), "currentCell is not the cursor's cell");
    STORM_EXPECT(st.currentSymbol == e.page.cellSymbol[st.cursorRow][st.cursorCol],
           "currentSymbol is not the cursor cell's code");
    if (!takesText(e.fields, st.currentSymbol)) STORM_EXPECT(st.textCol == 0, "a text cursor on a symbol without text");
    checkCells();
    checkZoom();
    char status[40];
    std::snprintf(status, sizeof status, "Page %d of %d", st.currentPage, st.pageCount);
    std::string expected(28, ' ');
    expected.replace(0, std::string(status).size(), status);
    expected.replace(20, 8, "Menu # " + std::to_string(st.paletteMenu));
    STORM_EXPECT(screen.textAt(kPromptRow, 3, 28) == expected,
           "status line reads '" + std::string(screen.textAt(kPromptRow, 3, 28)) + "'");
    const std::string_view message = screen.textAt(kMessageRow, 3, 4);
    const bool undoWord = (lastAction_.act == Act::Undo && message == "UNDO") ||
                          (lastAction_.act == Act::Redo && message == "REDO");
    STORM_EXPECT(undoWord || message.substr(0, 3) == "Alt", "the hotkey line is not back");
    checkPending();
  }

  // What every code may look like in every cell, drawn on a screen of their
  // own: its small form drawn there. The word of the free-text form keeps to
  // the text grid, so the palette's copy (F9 of menu 3) and a RECOVER copy
  // from another column show it elsewhere in the cell. And each of these with
  // a corner mark that an ERASE left behind when Esc came after the first
  // corner and the redraw rectangle was empty.
  void buildPictures() {
    zoom_.start();
    reader_.start();
    test::TestEditor scratch;
    scratch.start();
    auto drawn = [&](SymbolCode code, int x, int y) {
      drawCellSymbol(scratch.e, x, y, code);
      BlockImage image;
      captureBlock(scratch.screen, x, y, x + 89, y + 15, image);
      return image;
    };
    auto marked = [&](const BlockImage& picture, int x, int y) {
      placeBlock(scratch.screen, x, y, picture, PlaceMode::Copy);
      placeBlock(scratch.screen, x, y, scratch.e.solidCellImage, PlaceMode::Xor);
      drawLine(scratch.screen, x, y, x + 89, y, 0);
      drawLine(scratch.screen, x, y, x, y + 15, 0);
      drawLine(scratch.screen, x + 16, y, x, y + 8, 0);
      fillArea(scratch.screen, x + 1, y + 1, 0, 0);
      placeBlock(scratch.screen, x, y, scratch.e.solidCellImage, PlaceMode::Xor);
      BlockImage image;
      captureBlock(scratch.screen, x, y, x + 89, y + 15, image);
      return image;
    };
    for (SymbolCode code = 1; code <= kSymbolCount; ++code)
      for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
          std::vector<BlockImage>& looks = looks_[code][r][c];
          looks.push_back(drawn(code, cellCornerX(c), cellCornerY(r)));
          if (code == FreeText) {
            for (int other = 1; other <= kCols; ++other)
              if (other != c) looks.push_back(drawn(code, cellCornerX(other), cellCornerY(r)));
            looks.push_back(drawn(code, 146 - 124, 181));
          }
          const size_t plain = looks.size();
          for (size_t i = 0; i < plain; ++i) looks.push_back(marked(looks[i], cellCornerX(c), cellCornerY(r)));
        }
    for (int p = 1; p <= kMaxPages; ++p) {
      char name[8];
      std::snprintf(name, sizeof name, "P%02d.$$$", p);
      pageNames_.insert(name);
    }
  }

  // 0: shows one of its looks, 1: shows one inverted, 2: neither.
  int cellLook(int r, int c) {
    captureBlock(screen, cellCornerX(c), cellCornerY(r), cellCornerX(c) + 89, cellCornerY(r) + 15, cellNow_);
    const int rowBytes = cellNow_.rowBytes();
    for (const BlockImage& pic : looks_[e.page.cellSymbol[r][c]][r][c]) {
      uint8_t plain = 0, inverted = 0;
      const uint8_t* a = cellNow_.rows.data();
      const uint8_t* b = pic.rows.data();
      for (int y = 0; y < 16; ++y, a += rowBytes, b += rowBytes) {
        for (int i = 0; i < rowBytes - 1; ++i) {
          plain |= a[i] ^ b[i];
          inverted |= a[i] ^ static_cast<uint8_t>(~b[i]);
        }
        const uint8_t mask = static_cast<uint8_t>(0xFF << (8 * rowBytes - 90));
        plain |= (a[rowBytes - 1] ^ b[rowBytes - 1]) & mask;
        inverted |= (a[rowBytes - 1] ^ static_cast<uint8_t>(~b[rowBytes - 1])) & mask;
      }
      if (plain == 0) return 0;
      if (inverted == 0) return 1;
    }
    return 2;
  }

  // The cell on the screen beside its picture, one text row per pixel row.
  std::string cellPicture(int r, int c) {
    const BlockImage& pic = looks_[e.page.cellSymbol[r][c]][r][c].front();
    std::string out;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 90; ++x) out += screen.pixel(cellCornerX(c) + x, cellCornerY(r) + y) ? '#' : '.';
      out += " | ";
      for (int x = 0; x < 90; ++x) out += pic.pixel(x, y) ? '#' : '.';
      out += '\n';
    }
    return out;
  }

  void checkCells() {
    int highlighted = 0;
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) {
        const int look = cellLook(r, c);
        const bool cursor = r == e.st.cursorRow && c == e.st.cursorCol;
        auto where = [&] { return "cell (" + std::to_string(r) + ", " + std::to_string(c) + ")"; };
        STORM_EXPECT(look != 2, where() + " shows neither its picture nor its inverse (code " +
                              std::to_string(e.page.cellSymbol[r][c]) + "); on screen | expected:\n" +
                              cellPicture(r, c));
        STORM_EXPECT(look == (cursor ? 1 : 0), where() + (cursor ? " is the cursor cell but not highlighted"
                                                         : " is highlighted but not the cursor cell"));
        highlighted += look;
      }
    STORM_EXPECT(highlighted == 1, "not exactly one highlighted cell");
  }

  // The zoom window drawn afresh from the current cell, text cursor included.
  void checkZoom() {
    zoom_.e.page = e.page;
    zoom_.e.st = e.st;
    drawZoomView(zoom_.e);
    toggleTextCursor(zoom_.e);
    static_assert(zoomLeft % 8 == 0 && (zoomRight + 1) % 8 == 0);
    for (int y = zoomTop; y <= zoomBottom; ++y) {
      const size_t from = static_cast<size_t>(y * kScreenRowBytes + zoomLeft / 8);
      if (std::memcmp(&screen.bits[from], &zoom_.screen.bits[from], (zoomRight + 1 - zoomLeft) / 8) == 0) continue;
      for (int x = zoomLeft; x <= zoomRight; ++x)
        if (screen.pixel(x, y) != zoom_.screen.pixel(x, y))
          fail("the zoom window differs from the current cell's picture at (" + std::to_string(x) + ", " +
               std::to_string(y) + ")");
    }
  }

  // ---- chart records ----

  static std::string recordOf(Editor& from) { return pageRecord(documentPage(from.page)); }

  // Each page as the program sees it: the working page, or its page file
  // read by the program's own reader (a page file that SAVE overwrote with a
  // chart still reads as some page).
  std::vector<std::string> chartRecords() {
    std::vector<std::string> records(static_cast<size_t>(e.st.pageCount) + 1);
    reader_.e.pageFileName = e.pageFileName;
    for (int p = 1; p <= e.st.pageCount; ++p) {
      std::string& record = records[static_cast<size_t>(p)];
      if (p == e.st.currentPage) {
        record = recordOf(e);
        continue;
      }
      try {
        readPageFile(reader_.e, p);
        record = recordOf(reader_.e);
      } catch (const DiskFailure&) {
        record = "<unreadable>";
      }
    }
    return records;
  }

  void checkPending() {
    const Pending p = pending_;
    pending_.kind = Pending::None;
    if (p.kind == Pending::None) return;
    const EditorState& st = e.st;
    // A page file is never taken for a chart: the command fails, the pages stay.
    if (pageNames_.count(p.typed) != 0) {
      const std::string command = p.kind == Pending::Save ? "SAVE" : "LOAD";
      STORM_EXPECT(st.diskError == 1, command + " to the page file " + p.typed + " did not fail");
      STORM_EXPECT(st.pageCount == p.count && chartRecords() == p.records,
                   command + " to the page file " + p.typed + " changed the chart");
      ++pageFilesChecked_;
      return;
    }
    if (st.diskError != 0) return;
    if (p.kind == Pending::Save) {
      STORM_EXPECT(st.chartSaved == 1, "SAVE without a disk error left chartSaved at 0");
      const std::vector<std::string> records = chartRecords();
      std::string expected = numberLine(st.pageCount);
      for (int q = 1; q <= st.pageCount; ++q) expected += records[static_cast<size_t>(q)];
      STORM_EXPECT(readFile(resolveFileName(p.typed)) == expected, "SAVE to '" + p.typed + "' wrote another chart");
      ++savesChecked_;
      return;
    }
    long count = 0;
    std::vector<std::string> file;
    const std::string refused = "LOAD of '" + p.typed + "' succeeded on a file that is no whole chart";
    STORM_EXPECT(splitChart(p.fileBytes, e.fields, 0, count, file) && count >= 1, refused);
    const int last = static_cast<int>(std::min<long>(kMaxPages, p.page - 1 + count));
    STORM_EXPECT(splitChart(p.fileBytes, e.fields, last - p.page + 1, count, file), refused);
    STORM_EXPECT(st.currentPage == p.page, "LOAD changed the current page");
    STORM_EXPECT(st.pageCount == std::max(p.count, last), "LOAD left a wrong page count");
    STORM_EXPECT(st.cursorRow == 1 && st.cursorCol == 1, "LOAD did not move the cursor to the top-left cell");
    STORM_EXPECT(st.chartSaved == 0, "LOAD left chartSaved at 1");
    const std::vector<std::string> now = chartRecords();
    for (int q = 1; q <= st.pageCount; ++q) {
      const std::string& want = q >= p.page && q <= last ? file[static_cast<size_t>(q - p.page)]
                                                          : p.records[static_cast<size_t>(q)];
      STORM_EXPECT(now[static_cast<size_t>(q)] == want,
             "after LOAD of '" + p.typed + "' page " + std::to_string(q) + " is not what it should be");
    }
    ++loadsChecked_;
  }

  // ---- the undo model ----

  // The chart exactly as SAVE writes it.
  std::string chartBytes() {
    const std::vector<std::string> records = chartRecords();
    std::string bytes = numberLine(e.st.pageCount);
    for (int q = 1; q <= e.st.pageCount; ++q) bytes += records[static_cast<size_t>(q)];
    return bytes;
  }

  struct Location {
    int page = 0, cell = 0, field = 0;
    bool operator==(const Location&) const = default;
  };
  Location location() const { return {e.st.currentPage, e.st.currentCell, e.st.currentField}; }

  enum class Act { Unknown, Undo, Redo, Typing, TextCursor, Other };
  struct Action {
    Act act = Act::Unknown;
    Location start;
    size_t tones = 0;
  };

  Action actionOf(const std::vector<std::string>& group) {
    Action a;
    a.start = location();
    a.tones = tone.tones.size();
    if (group.size() != 1) return a;  // several keys at once: not followed
    const auto k = parseKeyToken(group[0]);
    if (!k) return a;
    const int ch = k->key.ch, scan = k->key.scan;
    const bool charRoute = (scan >= 0x02 && scan <= 0x0D) || (scan >= 0x10 && scan <= 0x1B) ||
                           (scan >= 0x1E && scan <= 0x39) || scan == 0x4A || scan == 0x4E;
    const bool cursor = scan == 0x47 || scan == 0x48 || scan == 0x4B || scan == 0x4D || scan == 0x4F || scan == 0x50;
    if (ch == 0x1A && scan == 0x2C)
      a.act = k->shift == 0 ? Act::Undo : Act::Redo;
    else if (ch == 0x19 && scan == 0x15)
      a.act = Act::Redo;
    else if (charRoute && ch != 0)
      a.act = Act::Typing;
    else if (cursor && k->shift == 0)
      a.act = Act::TextCursor;
    else
      a.act = Act::Other;
    return a;
  }

  // Follows the history from the chart now; what went before is not known.
  void resetModel(const std::string& now) {
    model_.states.assign(1, now);
    model_.pos = 0;
    model_.saved = e.st.chartSaved == 1 ? 0 : -1;
    model_.savedKnown = e.st.chartSaved == 1;
    model_.bottomKnown = false;
    model_.topKnown = false;
    // A typing step may be open in the program where the model cannot see.
    model_.typingOpen = true;
    model_.typingKnown = false;
  }

  void pushState(const std::string& now) {
    UndoModel& m = model_;
    m.states.resize(m.pos + 1);
    if (m.saved > static_cast<long>(m.pos)) m.saved = -1;
    m.states.push_back(now);
    ++m.pos;
    m.topKnown = true;  // nothing is left to redo, in the program either
    if (m.states.size() > static_cast<size_t>(kUndoSteps) + 1) {
      m.states.erase(m.states.begin());
      --m.pos;
      m.saved = m.saved >= 1 ? m.saved - 1 : -1;
    }
  }

  bool beepedSince(size_t tones) const {
    for (size_t i = tones; i < tone.tones.size(); ++i)
      if (tone.tones[i] == std::make_pair(800, 4)) return true;
    return false;
  }

  void checkUndo() {
    const std::string now = chartBytes();
    UndoModel& m = model_;
    const Action a = lastAction_;
    if (m.states.empty()) {  // the first wait: no step yet, in the program either
      resetModel(now);
      m.bottomKnown = m.topKnown = m.savedKnown = true;
      m.typingOpen = false;
      return;
    }
    if (a.act == Act::Unknown) {
      resetModel(now);
      return;
    }
    const std::string& was = m.states[m.pos];
    switch (a.act) {
      case Act::Undo:
      case Act::Redo: {
        m.typingOpen = false;
        const bool undo = a.act == Act::Undo;
        const bool none = undo ? m.pos == 0 : m.pos + 1 == m.states.size();
        // The program may know steps from before the model began, or after.
        if (none && !(undo ? m.bottomKnown : m.topKnown)) {
          resetModel(now);
          m.typingOpen = false;
          return;
        }
        if (none) {
          STORM_EXPECT(beepedSince(a.tones), undo ? "nothing to undo, and no beep" : "nothing to redo, and no beep");
          STORM_EXPECT(now == was, undo ? "Ctrl+Z with nothing to undo changed the chart"
                                        : "Ctrl+Y with nothing to redo changed the chart");
          return;
        }
        m.pos = undo ? m.pos - 1 : m.pos + 1;
        STORM_EXPECT(now == m.states[m.pos], undo ? "after Ctrl+Z the saved chart is not the one before the step"
                                                  : "after Ctrl+Y the saved chart is not the one after the step");
        STORM_EXPECT(!m.savedKnown || e.st.chartSaved == (static_cast<long>(m.pos) == m.saved ? 1 : 0),
                     "after " + std::string(undo ? "Ctrl+Z" : "Ctrl+Y") + " chartSaved is " +
                         std::to_string(e.st.chartSaved));
        if (undo) {
          ++undosChecked_;
          int depth = 0;
          for (size_t i = m.pos; i + 1 < m.states.size(); ++i) ++depth;
          deepestUndo_ = std::max(deepestUndo_, depth);
        } else {
          ++redosChecked_;
        }
        return;
      }
      case Act::Typing:
        if (now != was) {
          if (m.typingOpen && !m.typingKnown) {
            resetModel(now);
            return;
          }
          const bool joins = m.typingOpen && m.typing == a.start && m.pos + 1 == m.states.size();
          if (joins) {
            m.states[m.pos] = now;
            if (m.saved == static_cast<long>(m.pos)) m.saved = -1;
          } else {
            pushState(now);
            m.typingOpen = true;
            m.typingKnown = true;
            m.typing = a.start;
          }
        }
        if (m.typingOpen && m.typingKnown && location() != m.typing) m.typingOpen = false;
        break;
      case Act::TextCursor:
        STORM_EXPECT(now == was, "a plain cursor key changed the chart");
        if (m.typingOpen && m.typingKnown && location() != m.typing) m.typingOpen = false;
        break;
      case Act::Other:
      case Act::Unknown:
        m.typingOpen = false;
        if (now != was) pushState(now);
        break;
    }
    if (e.st.chartSaved == 1) {
      m.saved = static_cast<long>(m.pos);
      m.savedKnown = true;
    }
  }

  // ---- keys ----

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  template <typename T>
  const T& oneOf(const std::vector<T>& v) {
    return v[static_cast<size_t>(pick(static_cast<int>(v.size())))];
  }

  static std::string charToken(char c) {
    switch (c) {
      case ' ': return "Space";
      case '"': return "\"\\\"\"";
      case '{': return "\"{\"";
      case '}': return "\"}\"";
      case '#': return "\"#\"";
      default: return std::string(1, c);
    }
  }

  void typeGroup(const std::vector<std::string>& group) {
    std::string token = group.size() == 1 ? group[0] : "{";
    for (const std::string& t : group) {
      if (group.size() > 1) token += " " + t;
      const Script parsed = parseScript(t);
      if (parsed.error || parsed.items.empty()) fail("the storm made a token the replay reader refuses: " + t);
      for (const ScriptItem& item : parsed.items)
        for (const ScriptKey& k : item.keys) keyboard.typeIn(k);
    }
    if (group.size() > 1) token += " }";
    tokens_.push_back(token);
  }

  std::string textKey() {
    static const std::string common = "etaoinshrdlucmfwypvbgk 0123456789";
    static const std::string rare = "ETAOINSHRDLUCMFWYPVBGKQJXZqjxz-=[];',./\\`!@$%^&*()_+|:<>?~\"{}#";
    return charToken(chance(0.8) ? common[static_cast<size_t>(pick(static_cast<int>(common.size())))]
                                 : rare[static_cast<size_t>(pick(static_cast<int>(rare.size())))]);
  }

  std::string cursorKey() {
    static const std::vector<std::string> keys = {"Up", "Down", "Left", "Right", "Home", "End"};
    return oneOf(keys);
  }

  std::string shiftCursorKey() { return (chance(0.8) ? "Shift+" : "RShift+") + cursorKey(); }

  std::string functionKey() {
    static const std::vector<std::string> mods = {"", "", "Shift+", "Ctrl+", "Alt+"};
    return oneOf(mods) + "F" + std::to_string(1 + pick(10));
  }

  std::string oddKey() {
    static const std::vector<std::string> keys = {
        "Esc",        "KP5",       "KP*",        "KP-",       "KP+",      "Ctrl+Left",  "Ctrl+Right",
        "Ctrl+Home",  "Ctrl+End",  "Ctrl+PgUp",  "Ctrl+PgDn", "Ctrl+Up",  "Ctrl+Down",  "Alt+1",
        "Alt+0",      "Alt+-",     "Alt+=",      "Ctrl+q",    "Ctrl+a",   "Ctrl+m",     "Alt+w",
        "Alt+b",      "Alt+c",     "Alt+h",      "Alt+k",     "Alt+z",    "Alt+x",      "Alt+Up",
        "Alt+Home",   "Ctrl+Enter", "Alt+Enter", "Ctrl+Tab",  "Alt+Tab",  "Ctrl+Backspace", "Ctrl+Ins",
        "Ctrl+Del",   "Alt+Del",   "Shift+Esc",  "Shift+PgUp", "Shift+Backspace", "Alt+Space", "Ctrl+Space",
        "Shift+KP5",  "Alt+KP*"};
    // Only combinations a PC keyboard gives.
    static const std::vector<std::string> given = [] {
      std::vector<std::string> v;
      for (const std::string& k : keys)
        if (parseKeyToken(k)) v.push_back(k);
      return v;
    }();
    return oneOf(given);
  }

  // A key typed into whatever the program asks outside its loop.
  std::string innerKey() {
    const int r = pick(100);
    if (r < 25) return "Esc";
    if (r < 45) return "Enter";
    if (r < 55) return "n";
    if (r < 60) return "a";
    return singleKey();
  }

  std::string singleKey() {
    const int r = pick(100);
    if (r < 34) return textKey();
    if (r < 48) return cursorKey();
    if (r < 60) return shiftCursorKey();
    if (r < 71) return functionKey();
    if (r < 77) return chance(0.7) ? "Enter" : "Shift+Enter";
    if (r < 86) {
      static const std::vector<std::string> keys = {"Backspace", "Backspace", "Ins", "Shift+Ins", "Del", "Shift+Del"};
      return oneOf(keys);
    }
    if (r < 92) return chance(0.5) ? "PgUp" : "PgDn";
    if (r < 96) return chance(0.6) ? "Tab" : "Shift+Tab";
    return oddKey();
  }

  void queueKeys(std::initializer_list<std::string> keys) {
    for (const std::string& k : keys) queue_.push_back({k});
  }
  void queueText(const std::string& text) {
    for (char c : text) queue_.push_back({charToken(c)});
  }
  // Alt+letter, then the confirmation: mostly Enter, sometimes a wrong key
  // first (a beep) or Esc (the command is dropped; then false).
  bool queueCommand(char letter) {
    queue_.push_back({std::string("Alt+") + letter});
    if (chance(0.08)) queueKeys({chance(0.5) ? "y" : "Space"});
    if (chance(0.05)) {
      queueKeys({"Esc"});
      return false;
    }
    queueKeys({"Enter"});
    return true;
  }
  // An answer at "Filename: " or another line prompt of at most maxLength
  // characters, ended with Enter or Esc; returns the text the program gets.
  std::string queueAnswer(const std::string& answer, size_t maxLength) {
    queueText(answer);
    std::string got = answer.substr(0, maxLength);
    if (chance(0.05)) {
      queueKeys({chance(0.5) ? "Backspace" : "Left"});
      if (!got.empty()) got.pop_back();
    }
    if (chance(0.04)) {
      queueKeys({"Esc"});
      return {};
    }
    queueKeys({"Enter"});
    return got;
  }

  // A name for SAVE and LOAD, now and then a page file's.
  std::string fileName() {
    static const std::vector<std::string> names = {"CHART",   "CHART",   "chart",    "A:CHART", "TWO.KES",
                                                   "b:two.kes", "MISSING", "no/such/f", "",       "LONGNAME.CHARTS1"};
    if (chance(0.03)) return "P0" + std::to_string(1 + pick(3)) + ".$$$";
    return oneOf(names);
  }

  std::string pageAnswer() {
    static const std::vector<std::string> odd = {"", "0", "-3", "x", "99", " 2", "1.5", "25"};
    if (chance(0.2)) return oneOf(odd);
    return std::to_string(1 + pick(std::max<int>(e.st.pageCount + 1, 3)));
  }

  // At the loop with nothing queued: a single key, a burst typed ahead, or a command.
  void nextAction() {
    if (keysLeft_ <= 0) {
      quitting_ = true;
      queueKeys({"Alt+q", "Enter"});
      if (e.st.chartSaved == 0) queueKeys({"y"});
      return;
    }
    --keysLeft_;
    const int r = pick(100);
    if (r < 82) {
      queue_.push_back({singleKey()});
      return;
    }
    if (r < 88) {  // a run of undos, now and then redone in part
      for (int i = 1 + pick(chance(0.2) ? 40 : 8); i > 0; --i) queue_.push_back({"Ctrl+Z"});
      for (int i = chance(0.5) ? pick(6) : 0; i > 0; --i) queue_.push_back({chance(0.7) ? "Ctrl+Y" : "Ctrl+Shift+Z"});
      return;
    }
    if (r < 91) {
      std::vector<std::string> burst;
      static const std::vector<std::string> extra = {"6", "4", "8", "2", "7", "1", "M", "K", "x", "Enter"};
      const std::string shift = chance(0.8) ? "Shift+" : "RShift+";
      for (int i = 2 + pick(6); i > 0; --i) burst.push_back(chance(0.85) ? shift + cursorKey() : oneOf(extra));
      queue_.push_back(burst);
      return;
    }
    command();
  }

  void command() {
    const int r = pick(100);
    if (r < 16) {  // SAVE
      if (!queueCommand('s')) return;
      const std::string name = queueAnswer(fileName(), 14);
      if (!name.empty())
        pending_ = {Pending::Save, name, {}, e.st.currentPage, e.st.pageCount, chartRecords()};
    } else if (r < 32) {  // LOAD
      if (!queueCommand('l')) return;
      const std::string name = queueAnswer(fileName(), 14);
      if (!name.empty())
        pending_ = {Pending::Load, name, readFile(resolveFileName(name)), e.st.currentPage, e.st.pageCount,
                    chartRecords()};
    } else if (r < 42) {  // GOTO PAGE
      if (queueCommand('g')) queueAnswer(pageAnswer(), 2);
    } else if (r < 50) {
      queueCommand('i');
    } else if (r < 58) {
      queueCommand('a');
    } else if (r < 65) {
      queueCommand('d');
    } else if (r < 71) {
      queueCommand('r');
    } else if (r < 77) {
      queueCommand('u');
    } else if (r < 85) {  // ERASE: mark two corners with the cell cursor
      if (!queueCommand('e')) return;
      for (int i = pick(4); i > 0; --i) queueKeys({chance(0.7) ? shiftCursorKey() : cursorKey()});
      queueKeys({"Enter"});
      for (int i = pick(5); i > 0; --i) queueKeys({chance(0.7) ? shiftCursorKey() : cursorKey()});
      queueKeys({chance(0.9) ? "Enter" : "Esc"});
    } else if (r < 93) {  // MOVE
      if (!queueCommand('m')) return;
      for (int i = 1 + pick(8); i > 0; --i) queueKeys({chance(0.7) ? cursorKey() : shiftCursorKey()});
      if (chance(0.2)) queueKeys({textKey()});
      queueKeys({"Esc"});
    } else if (r < 95) {  // NEW
      if (!queueCommand('n')) return;
      if (e.st.chartSaved == 0) {
        if (chance(0.3)) queueKeys({"x"});
        queueKeys({chance(0.5) ? "y" : "n"});
      }
    } else if (r < 97) {  // QUIT, declined
      if (e.st.chartSaved == 0 && queueCommand('q')) queueKeys({chance(0.5) ? "N" : "n"});
    } else if (r < 98) {  // FILES
      if (!queueCommand('f')) return;
      if (chance(0.3)) queueAnswer("e", 1);
      queueText(chance(0.5) ? "c" : "A");
      queueKeys({"Enter"});
      queueKeys({"Space"});
    } else {  // PRINT a page or two into the memory printer
      if (!queueCommand('p')) return;
      if (e.st.pageCount > 1) {
        const int first = 1 + pick(e.st.pageCount);
        queueAnswer(std::to_string(first), 2);
        queueAnswer(std::to_string(std::min<int>(e.st.pageCount, first + pick(2))), 2);
      }
    }
  }

  friend class StormKeyboard;

  unsigned seed_;
  std::mt19937 rng_;
  int keysLeft_;
  bool quitting_ = false;
  bool started_ = false;
  int quitTries_ = 0;
  bool failed_ = false;
  int waits_ = 0, loopWaits_ = 0, innerWaits_ = 0;
  int savesChecked_ = 0, loadsChecked_ = 0, pageFilesChecked_ = 0;
  int undosChecked_ = 0, redosChecked_ = 0, deepestUndo_ = 0;
  struct UndoModel {
    std::vector<std::string> states;  // the chart as saved after each step; [pos] is now
    size_t pos = 0;
    long saved = -1;           // the state last saved, -1 for none
    bool savedKnown = false;   // whether saved is where the program's saved chart is
    bool bottomKnown = false;  // whether states[0] is the chart before every step
    bool topKnown = false;     // whether the program can redo nothing beyond states.back()
    bool typingOpen = false, typingKnown = false;
    Location typing;
  } model_;
  Action lastAction_;
  std::deque<std::vector<std::string>> queue_;
  std::vector<std::string> tokens_;
  Pending pending_;
  std::set<std::string> pageNames_;
  std::vector<BlockImage> looks_[kSymbolCount + 1][kRows + 1][kCols + 1];
  BlockImage cellNow_;
  test::TestEditor zoom_;
  test::TestEditor reader_;
};

RawKey StormKeyboard::take() {
  const RawKey k = buffer_.front();
  buffer_.pop_front();
  return k;
}

RawKey StormKeyboard::readKey() {
  const bool atLoop = atLoop_;
  atLoop_ = false;
  justReadAtLoop_ = atLoop;
  if (buffer_.empty())
    storm_.blocked(atLoop);
  else if (atLoop)
    storm_.readAtLoopWithoutWait();
  return take();
}

std::optional<RawKey> StormKeyboard::pollKey() {
  if (buffer_.empty()) return std::nullopt;
  return take();
}

RawKey StormKeyboard::waitFreshKey() {
  atLoop_ = false;
  buffer_.clear();
  storm_.blocked(false);
  return take();
}

class KeyStorm : public ::testing::TestWithParam<unsigned> {
 protected:
  test::InTempFolder scratch_;  // the program runs in it
};

TEST_P(KeyStorm, RandomKeysBreakNoInvariant) {
  auto storm = std::make_unique<Storm>(GetParam(), 8000);
  storm->scriptDir_ = scratch_.previous().string();
  storm->run();
  if (storm->failed()) return;
  // The loop was reached, and charts saved and loaded, often enough for the
  // checks to mean something.
  EXPECT_GT(storm->loopWaits(), 6000);
  EXPECT_GT(storm->savesChecked(), 5);
  EXPECT_GT(storm->loadsChecked(), 5);
  EXPECT_GT(storm->pageFilesChecked(), 0);
  EXPECT_GT(storm->undosChecked(), 200);
  EXPECT_GT(storm->redosChecked(), 20);
  EXPECT_GT(storm->deepestUndo(), 5);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KeyStorm, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// A longer hunt, run by hand: KESTRA_STORM_SEEDS=FIRST-LAST [KESTRA_STORM_KEYS=N].
class KeyStormHunt : public KeyStorm {};

TEST_F(KeyStormHunt, SeedsFromTheEnvironment) {
  const char* seeds = std::getenv("KESTRA_STORM_SEEDS");
  if (!seeds) GTEST_SKIP() << "set KESTRA_STORM_SEEDS=FIRST-LAST to run";
  unsigned first = 0, last = 0;
  if (std::sscanf(seeds, "%u-%u", &first, &last) != 2) last = first = static_cast<unsigned>(std::atoi(seeds));
  const char* keys = std::getenv("KESTRA_STORM_KEYS");
  const int n = keys ? std::atoi(keys) : 8000;
  for (unsigned seed = first; seed <= last; ++seed) {
    auto storm = std::make_unique<Storm>(seed, n);
    storm->scriptDir_ = scratch_.previous().string();
    storm->run();
  }
}

}  // namespace
}  // namespace kestra
