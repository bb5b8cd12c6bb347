// The journal: the program's own working file beside the page files, which
// holds the chart as the editor had it after the last key that changed it,
// so that the next start can bring it back after a kill, a crash or a power
// cut. It is the truth after a crash; the page files are its cache.
//
// The file is a header record followed by one record per changing key. A
// record is "KJ", a kind byte, a 4-byte length, that many bytes and a CRC-32
// of kind, length and bytes; a reader takes records up to the first that is
// torn or foreign and never mixes one in. A key's record says everything the
// key changed (its cells, the page files written, the page table, the page
// count, the current page, the cursor), so a record stands for one whole
// state of the chart. When the file has grown long it is begun anew with one
// record of the whole chart, written beside and renamed over the old one.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "chart/document.h"
#include "model/change_journal.h"
#include "model/editor.h"

namespace kestra {

// The journal's name in the folder; like the page files a name of the
// program's own, hidden from FILES, never accepted as a chart name.
constexpr const char* kJournalFileName = ".JOURNAL.$$$";
// Written first and renamed over the journal.
constexpr const char* kJournalNewFileName = ".JOURNAL.$$$.new";

// Whether a chart name given to SAVE or LOAD names the journal.
bool namesJournal(const std::string& path);

// The chart as a journal holds it.
struct JournaledChart {
  std::array<std::string, kMaxPages + 1> pageFileName;
  int pageCount = 1, currentPage = 1;
  int cursorRow = 1, cursorCol = 1;
  // Page file name: its record as last written; nothing when it was left
  // part-written (it is then no page).
  std::map<std::string, std::optional<std::string>> pageFiles;
  // The current page.
  DocumentPage working;
  bool operator==(const JournaledChart&) const = default;
};

struct JournalReading {
  bool found = false;  // a journal of this program, its header whole
  bool ended = false;  // its editor ended through QUIT (or a replay's end)
  size_t records = 0;  // whole records taken after the header
  bool tornTail = false;  // bytes after the last whole record were refused
  bool fresh = false;  // the chart is still a new one, nothing changed yet
  JournaledChart chart;

  // Whether the next start asks to bring the chart back: its editor neither
  // ended cleanly nor left a new chart untouched.
  bool leftByCrash() const { return found && !ended && !fresh && records > 0; }
};

// Reads a journal from its bytes; a file that is not one gives found = false.
JournalReading decodeJournal(std::string_view bytes);
// One record of the journal: "KJ", kind, length, payload, CRC-32.
std::string journalRecord(char kind, std::string_view payload);

// Reads the journal file of folder (the current one when empty), never
// through a link.
JournalReading readJournal(const std::string& folder = "");

// The chart a journal holds: the current page from the journal, the others
// from the records the journal saw written. A page the journal never saw
// written is read from its file; one left part-written is empty, as the
// editor reads it.
ChartDocument journaledDocument(const JournaledChart& chart);

class Journal : public ChangeJournal {
 public:
  using Clock = std::chrono::steady_clock;
  struct Options {
    // Unsynced data reaches the disk after at most this much time, from a
    // thread that sleeps until then; without it only at the next key.
    bool syncInBackground = true;
    std::chrono::milliseconds syncEvery{2000};
    // The clock of the 2 s rule; steady_clock when empty.
    std::function<Clock::time_point()> now;
    // The journal is begun anew when it is longer than this.
    size_t restartAt = 1u << 20;
  };

  Journal();
  explicit Journal(Options options);
  ~Journal() override;
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  // Begins a journal of the chart as it stands in e (the editor's page files
  // are those the journal has seen written), synced, in place of the old one
  // once it is whole; fresh marks a new chart, which leaves no question
  // until it changes. False when it cannot be written (a folder that takes
  // no files): the journal then tries again at each change, silently.
  bool start(Editor& e, bool fresh = true) override;
  // A clean end (QUIT): the journal begun anew holding only its end mark.
  // Nothing when it was never begun (an old journal is left for the next start).
  void end() override;

  // Syncs what is due by the 2 s rule: what the syncing thread does, for a
  // journal without one (called before each key, and by tests as their
  // clock runs).
  void syncIfDue();

  void beforeKey(Editor& e) override;
  void pageFileWritten(const std::string& fileName, const std::string& record) override;
  void pageFileLost(const std::string& fileName) override;

  // The page files as the journal saw them written.
  const std::map<std::string, std::optional<std::string>>& pageFiles() const { return chart_.pageFiles; }
  // Records written and syncs made, for tests and benchmarks.
  size_t recordsWritten() const { return records_; }
  size_t syncsMade() const { return syncs_; }

 private:
  Clock::time_point now() const;
  bool changed(const Editor& e) const;
  // The page table, page count, current page and cursor of e.
  void takePlace(const Editor& e);
  void append(const std::string& payload, bool sync);
  bool writeWhole(const Editor& e, bool fresh);
  bool replaceFile(const std::string& bytes);
  void markDirty();
  void syncNow();
  void syncLoop();
  void report(Editor& e, bool full);

  Options options_;
  bool begun_ = false;  // start was called: the file under the name is this journal's
  int fd_ = -1;
  size_t length_ = 0;  // bytes in the journal file
  bool broken_ = false;   // the last write failed: begin anew at the next change
  bool reported_ = false;  // that failure was shown
  bool failedFull_ = false;
  bool failed_ = false;
  JournaledChart chart_;   // as the journal holds it
  std::string pending_;    // page-file items of the key being handled
  bool pendingFiles_ = false;
  std::string frame_;      // reused for each record
  size_t records_ = 0;
  size_t syncs_ = 0;

  // The syncing thread and what it shares with the editor.
  std::mutex mutex_;
  std::condition_variable wake_;
  bool dirty_ = false;
  Clock::time_point dirtySince_{};
  bool stop_ = false;
  bool syncFailed_ = false;
  std::thread syncer_;
};

}  // namespace kestra
