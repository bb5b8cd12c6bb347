/*
 * Keeps a running record of the chart being edited, from which it can be rebuilt after a crash.
 * The file is a header followed by checksummed step records: a whole-chart step when the journal
 * begins or is rewritten, then the differences found by beforeKey() between the editor and chart_,
 * the journal's own copy. Reading replays the steps in order and stops at the first record that
 * does not hold together. Appends reach the disk through a delayed sync, on a background thread or
 * at the next key, and mutex_ guards what that thread shares with the editor's: fd_, dirty_,
 * dirtySince_, stop_ and syncFailed_.
 */
#include "store/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/file_calls.h"
#include "platform/files.h"
#include "store/disk_error.h"
#include "chart/page_record.h"
#include "store/page_store.h"
#include "ui/workspace.h"

namespace kestra {

namespace {

constexpr std::string_view kHeaderText = "KESTRA JOURNAL 1";
constexpr char kHeader = 'H';
constexpr char kStep = 'S';
constexpr char kEnd = 'E';
// Items of a step record.
constexpr char kFresh = 'N';  // a new chart: nothing to bring back yet
constexpr char kReset = 'R';  // the whole chart follows
constexpr char kFile = 'F';
constexpr char kLost = 'L';
constexpr char kTable = 'T';
constexpr char kCell = 'C';
constexpr char kCursor = 'K';
constexpr size_t kFrameOverhead = 2 + 1 + 4 + 4;
constexpr size_t kCellTextBytes = kLinesPerCell * kLineLength;

// CRC-32 taken a byte at a time, through a table built on the first call. Empty input gives 0, as
// the starting value and the final inversion cancel out.
uint32_t crc32Of(std::string_view bytes) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (const char ch : bytes) c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void putU8(std::string& out, int v) { out += static_cast<char>(v & 0xFF); }
void putU16(std::string& out, size_t v) {
  putU8(out, static_cast<int>(v));
  putU8(out, static_cast<int>(v >> 8));
}
// Lowest byte first, as Reader::u() puts them together again: 300 is written as 2C 01 00 00.
void putU32(std::string& out, size_t v) {
  for (int s = 0; s < 32; s += 8) putU8(out, static_cast<int>(v >> s));
}
void putName(std::string& out, const std::string& name) {
  putU16(out, name.size());
  out += name;
}

// A record around payload: "KJ", kind, length, payload, CRC-32.
void frameInto(std::string& frame, char kind, std::string_view payload) {
  // The buffer is emptied first, so payload must not be a view into frame itself.
  frame.clear();
  frame += "KJ";
  frame += kind;
  putU32(frame, payload.size());
  frame += payload;
  // The checksum leaves out the two bytes "KJ" but covers kind, length and payload;
  // decodeJournal() has to sum the same span.
  putU32(frame, crc32Of(std::string_view(frame).substr(2)));
}

// Reads the bytes of a record; every take fails past the end.
struct Reader {
  std::string_view bytes;
  size_t pos = 0;
  // Once a read fails this stays false, and later reads give 0 or an empty text, so a caller may
  // read several values and check once.
  bool ok = true;

  // pos moves only after this check and so never passes the end; otherwise the unsigned
  // subtraction would wrap round to a huge count.
  bool has(size_t n) const { return ok && bytes.size() - pos >= n; }
  uint32_t u(int width) {
    if (!has(static_cast<size_t>(width))) {
      ok = false;
      return 0;
    }
    uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[pos + i])) << (8 * i);
    pos += static_cast<size_t>(width);
    return v;
  }
  std::string_view take(size_t n) {
    if (!has(n)) {
      ok = false;
      return {};
    }
    const std::string_view s = bytes.substr(pos, n);
    pos += n;
    return s;
  }
  std::string name() { return std::string(take(u(2))); }
  bool done() const { return pos == bytes.size(); }
};

JournaledChart freshChart() {
  JournaledChart c;
  for (int i = 1; i <= kMaxPages; ++i) {
    char name[8];
    // Seven characters and the closing zero fill the buffer exactly. Entry 0 of the names is left
    // empty, as pages count from 1.
    std::snprintf(name, sizeof name, "P%02d.$$$", i);
    c.pageFileName[static_cast<size_t>(i)] = name;
  }
  return c;
}

// Cell n of the working page against the journal's.
bool cellDiffers(const ChartPage& page, const DocumentPage& journaled, int n) {
  // Cells count from 1 in the working page and from 0 in the journaled one, so cell 1 is compared
  // with cells[0], and its text from index 1 on. takeCell() must copy just what is compared here,
  // or a cell would seem changed at every key.
  const DocumentCell& cell = journaled.cells[static_cast<size_t>(n - 1)];
  return page.cellSymbol[cellRowOf(n)][cellColOf(n)] != cell.symbol ||
         std::memcmp(&page.cellText[n][1], cell.text.data(), kCellTextBytes) != 0;
}

void takeCell(const ChartPage& page, DocumentPage& journaled, int n) {
  DocumentCell& cell = journaled.cells[static_cast<size_t>(n - 1)];
  cell.symbol = page.cellSymbol[cellRowOf(n)][cellColOf(n)];
  std::memcpy(cell.text.data(), &page.cellText[n][1], kCellTextBytes);
}

void putCell(std::string& out, const DocumentPage& page, int n) {
  const DocumentCell& cell = page.cells[static_cast<size_t>(n - 1)];
  putU8(out, kCell);
  putU8(out, n);
  putU8(out, cell.symbol);
  out.append(reinterpret_cast<const char*>(cell.text.data()), kCellTextBytes);
}

void putTable(std::string& out, const JournaledChart& c) {
  putU8(out, kTable);
  putU8(out, c.pageCount);
  putU8(out, c.currentPage);
  for (int i = 1; i <= kMaxPages; ++i) putName(out, c.pageFileName[static_cast<size_t>(i)]);
}

void putCursor(std::string& out, const JournaledChart& c) {
  putU8(out, kCursor);
  putU8(out, c.cursorRow);
  putU8(out, c.cursorCol);
}

void putFile(std::string& out, const std::string& name, const std::optional<std::string>& record) {
  // No record means that the page file was left part-written; that is journaled too, so that
  // replaying does not bring back an older record of the page.
  if (!record) {
    putU8(out, kLost);
    putName(out, name);
    return;
  }
  putU8(out, kFile);
  putName(out, name);
  putU32(out, record->size());
  out += *record;
}

// Only the 20 page-file names of the folder: a journal from elsewhere can
// name no other file to be read or written.
bool isPageFileName(std::string_view name) {
  if (name.size() != 7 || name[0] != 'P' || name.substr(3) != ".$$$") return false;
  if (name[1] < '0' || name[1] > '2' || name[2] < '0' || name[2] > '9') return false;
  const int page = (name[1] - '0') * 10 + (name[2] - '0');
  // The digit tests let P00 and P21 to P29 through; the range turns them away.
  return page >= 1 && page <= kMaxPages;
}

// Applies the items of a step record to c, or with c null only checks
// them; false for an item this program does not write (c is then half
// changed: a record is checked before it is applied).
bool applyStep(std::string_view payload, JournaledChart* c, bool& fresh) {
  Reader r{payload};
  fresh = false;
  while (r.ok && !r.done()) {
    const char item = static_cast<char>(r.u(1));
    switch (item) {
      case kFresh: fresh = true; break;
      case kReset:
        if (c) *c = freshChart();
        break;
      case kFile: {
        std::string name = r.name();
        const std::string_view record = r.take(r.u(4));
        // A read cut short by the end of the payload leaves the name empty or the reader failed,
        // so the item is refused here or by the final r.ok.
        if (!isPageFileName(name)) return false;
        if (c) c->pageFiles[std::move(name)] = std::string(record);
        break;
      }
      case kLost: {
        std::string name = r.name();
        if (!isPageFileName(name)) return false;
        if (c) c->pageFiles[std::move(name)] = std::nullopt;
        break;
      }
      case kTable: {
        const int count = static_cast<int>(r.u(1));
        const int current = static_cast<int>(r.u(1));
        if (count < 1 || count > kMaxPages || current < 1 || current > count) return false;
        if (c) {
          c->pageCount = count;
          c->currentPage = current;
        }
        // A permutation of the 20 names, as the page commands leave it.
        std::array<bool, kMaxPages + 1> seen{};
        for (int i = 1; i <= kMaxPages; ++i) {
          std::string name = r.name();
          if (!isPageFileName(name)) return false;
          const size_t page = static_cast<size_t>((name[1] - '0') * 10 + (name[2] - '0'));
          // With as many valid names as there are pages and none twice, every page file is named
          // exactly once, so no two pages can share a file.
          if (seen[page]) return false;
          seen[page] = true;
          if (c) c->pageFileName[static_cast<size_t>(i)] = std::move(name);
        }
        break;
      }
      case kCell: {
        const int n = static_cast<int>(r.u(1));
        const int code = static_cast<int>(r.u(1));
        const std::string_view text = r.take(kCellTextBytes);
        // r.ok comes first because a failed take gives an empty view, which the loop below would
        // read past.
        if (!r.ok || n < 1 || n > kCells || code < 1 || code > kSymbolCount) return false;
        // Lines as the editor keeps them: "X" first, no control character.
        for (size_t k = 0; k < kCellTextBytes; ++k)
          if (static_cast<uint8_t>(text[k]) < 32 || (k % kLineLength == 0 && text[k] != 'X')) return false;
        if (!c) break;
        DocumentCell& cell = c->working.cells[static_cast<size_t>(n - 1)];
        cell.symbol = static_cast<SymbolCode>(code);
        std::memcpy(cell.text.data(), text.data(), kCellTextBytes);
        break;
      }
      case kCursor: {
        const int row = static_cast<int>(r.u(1));
        const int col = static_cast<int>(r.u(1));
        if (row < 1 || row > kRows || col < 1 || col > kCols) return false;
        if (c) {
          c->cursorRow = row;
          c->cursorCol = col;
        }
        break;
      }
      default: return false;
    }
  }
  return r.ok;
}

int openDirectory() { return openFile(".", O_RDONLY | O_DIRECTORY); }

}  // namespace

std::string journalRecord(char kind, std::string_view payload) {
  std::string frame;
  frameInto(frame, kind, payload);
  return frame;
}

bool namesJournal(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path given(path);
  std::string name = given.filename().string();
  // Letter case aside, as a typed name is matched (DOS names were case-blind).
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The name is in capitals by now, so the new journal's name is compared in capitals as well.
  if (name != kJournalFileName && name != ".JOURNAL.$$$.NEW") return false;
  std::error_code ec;
  const fs::path folder = given.parent_path().empty() ? fs::path(".") : given.parent_path();
  // When the folders cannot be compared the answer is yes: a wrongly refused file name costs less
  // than an overwritten journal.
  return fs::equivalent(folder, ".", ec) || ec;
}

// Replays the journal up to the first record that is cut short, fails its checksum or holds an
// unknown item. What came before it stands, so a crash in the middle of an append loses that
// append alone.
JournalReading decodeJournal(std::string_view bytes) {
  JournalReading reading;
  reading.chart = freshChart();
  bool fresh = false;
  size_t pos = 0;
  bool first = true;
  while (pos < bytes.size()) {
    Reader r{bytes, pos};
    const std::string_view magic = r.take(2);
    const char kind = static_cast<char>(r.u(1));
    const std::string_view payload = r.take(r.u(4));
    const uint32_t crc = r.u(4);
    if (!r.ok || magic != "KJ" || crc != crc32Of(bytes.substr(pos + 2, 1 + 4 + payload.size()))) break;
    if (first) {
      // A sound first record that is no header of this format means a foreign file, and nothing of
      // it is used.
      if (kind != kHeader || payload != kHeaderText) return JournalReading{};
      reading.found = true;
      first = false;
    } else if (kind == kStep) {
      // The first pass only checks, so a record with a bad item near its end changes nothing in
      // the chart.
      if (!applyStep(payload, nullptr, fresh)) break;
      applyStep(payload, &reading.chart, fresh);
      ++reading.records;
    } else if (kind == kEnd) {
      reading.ended = true;
    } else {
      break;
    }
    // Moves on only past an accepted record, so after a break pos still marks where the sound part
    // ends.
    pos = r.pos;
  }
  reading.tornTail = reading.found && pos < bytes.size();
  reading.fresh = fresh;
  return reading;
}

JournalReading readJournal(const std::string& folder) {
  const std::string path = folder.empty() ? kJournalFileName : folder + "/" + kJournalFileName;
  // A link is not followed, and O_NONBLOCK keeps the open from hanging on a pipe put under this
  // name; the check for a regular file then passes such things over.
  const int fd = openFile(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return {};
  struct stat info {};
  std::string bytes;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    char buffer[65536];
    for (;;) {
      const ssize_t n = readFile(fd, buffer, sizeof buffer);
      if (n <= 0) break;  // a read error ends the journal there, as a torn tail does
      bytes.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return decodeJournal(bytes);
}

// Builds the pages from three sources: the current page from the working copy, other pages from
// their last journaled record, and a page the journal has no entry for from its file in the
// current directory. A page that cannot be read comes out empty instead of failing the whole
// chart.
ChartDocument journaledDocument(const JournaledChart& c) {
  ChartDocument chart;
  chart.pages.resize(static_cast<size_t>(c.pageCount));
  for (int p = 1; p <= c.pageCount; ++p) {
    if (p == c.currentPage) {
      chart.page(p) = c.working;
      continue;
    }
    const std::string& name = c.pageFileName[static_cast<size_t>(p)];
    const auto file = c.pageFiles.find(name);
    try {
      if (file == c.pageFiles.end()) {  // a page written before the journal began
        TextIn in;
        in.open(name);
        readPageRecord(in, chart.page(p));
      } else if (file->second) {
        chart.page(p) = pageFromRecord(*file->second);
      }  // else left part-written: no page, as the editor reads it
    } catch (const DiskFailure&) {
      chart.page(p) = DocumentPage{};
    }
  }
  return chart;
}

Journal::Journal() : Journal(Options{}) {}

Journal::Journal(Options options) : options_(std::move(options)), chart_(freshChart()) {
  // Started in the body, when all members the thread uses have been built.
  if (options_.syncInBackground) syncer_ = std::thread([this] { syncLoop(); });
}

// Stops the thread and waits for it before closing the file. No end record is written here; that
// takes a call of end().
Journal::~Journal() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (syncer_.joinable()) syncer_.join();
  if (fd_ >= 0) ::close(fd_);
}

Journal::Clock::time_point Journal::now() const { return options_.now ? options_.now() : Clock::now(); }

// The cursor is not compared: moving it alone writes nothing, and its place goes along with the
// next real change.
bool Journal::changed(const Editor& e) const {
  const EditorState& st = e.st;
  if (st.pageCount != chart_.pageCount || st.currentPage != chart_.currentPage) return true;
  for (int n = 1; n <= kCells; ++n)
    if (cellDiffers(e.page, chart_.working, n)) return true;
  for (int i = 1; i <= kMaxPages; ++i)
    if (e.pageFileName[static_cast<size_t>(i)] != chart_.pageFileName[static_cast<size_t>(i)]) return true;
  return false;
}

void Journal::takePlace(const Editor& e) {
  chart_.pageFileName = e.pageFileName;
  chart_.pageCount = e.st.pageCount;
  chart_.currentPage = e.st.currentPage;
  chart_.cursorRow = e.st.cursorRow;
  chart_.cursorCol = e.st.cursorCol;
}

// Begins a new journal in place of whatever the folder held, so an old chart must have been read
// or kept aside before. With fresh the step is marked as holding nothing to bring back.
bool Journal::start(Editor& e, bool fresh) {
  begun_ = true;
  pending_.clear();
  pendingFiles_ = false;
  const bool written = writeWhole(e, fresh);
  broken_ = !written;
  reported_ = !written;  // a folder that takes no files is not worth a report at every change
  return written;
}

// Called before each key is taken, this journals what the previous ones changed. It first picks up
// a failed background sync, then either appends the differences or, when the journal is broken,
// tries to write it whole again.
void Journal::beforeKey(Editor& e) {
  if (fd_ < 0 && !broken_) return;  // not begun
  bool failedInBackground = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    failedInBackground = syncFailed_;
    syncFailed_ = false;
  }
  if (failedInBackground) {
    broken_ = true;
    report(e, false);
  }
  if (!options_.syncInBackground) syncIfDue();
  if (!pendingFiles_ && !changed(e)) return;

  // A broken file may end in half a record, and anything appended behind that would never be read.
  // The pending items can be dropped, since chart_.pageFiles already holds them and writeWhole()
  // writes them all.
  if (broken_) {
    pending_.clear();
    pendingFiles_ = false;
    if (writeWhole(e, false)) {
      broken_ = false;
      reported_ = false;
    } else {
      report(e, failedFull_);
    }
    return;
  }

  std::string payload;
  payload.swap(pending_);
  // Has to be worked out before takePlace() makes chart_ equal to the editor.
  const bool tableChanged = e.st.pageCount != chart_.pageCount || e.st.currentPage != chart_.currentPage ||
                            e.pageFileName != chart_.pageFileName;
  for (int n = 1; n <= kCells; ++n) {
    if (!cellDiffers(e.page, chart_.working, n)) continue;
    takeCell(e.page, chart_.working, n);
    putCell(payload, chart_.working, n);
  }
  takePlace(e);
  if (tableChanged) putTable(payload, chart_);
  putCursor(payload, chart_);
  // Page files are replaced on the disk by themselves, so a step that carries their records is
  // synced at once; changes to cells alone can wait for the delayed sync.
  const bool syncFiles = pendingFiles_;
  pendingFiles_ = false;
  append(payload, syncFiles);
  // Hands the string's storage back to pending_ for reuse; its content is already in the file.
  pending_.swap(payload);
  pending_.clear();
  if (broken_) {
    report(e, failedFull_);
    return;
  }
  // Each change makes the journal longer, so past the limit it is replaced by one whole-chart
  // step. Should that fail, the next change tries again.
  if (length_ > options_.restartAt && !writeWhole(e, false)) broken_ = true;
}

void Journal::pageFileWritten(const std::string& fileName, const std::string& record) {
  if (!isPageFileName(fileName)) return;  // not one of the folder's page files
  // Noted even before the journal has begun, so that the first whole step includes the page; only
  // the pending item needs a journal to go to.
  chart_.pageFiles[fileName] = record;
  if (fd_ < 0 && !broken_) return;
  putFile(pending_, fileName, record);
  pendingFiles_ = true;
}

void Journal::pageFileLost(const std::string& fileName) {
  if (!isPageFileName(fileName)) return;
  chart_.pageFiles[fileName] = std::nullopt;
  if (fd_ < 0 && !broken_) return;
  putFile(pending_, fileName, std::nullopt);
  pendingFiles_ = true;
}

void Journal::append(const std::string& payload, bool sync) {
  frameInto(frame_, kStep, payload);
  if (!writeAll(fd_, frame_.data(), frame_.size())) {
    // errno is read straight after the failed write, before another call can change it.
    failedFull_ = errno == ENOSPC || errno == EDQUOT;
    broken_ = true;
    return;
  }
  length_ += frame_.size();
  ++records_;
  if (sync)
    syncNow();
  else
    markDirty();
}

// Brings chart_ fully up to date and writes it as a header and a single step. The reset item comes
// before the contents because replaying it clears the chart.
bool Journal::writeWhole(const Editor& e, bool fresh) {
  takePlace(e);
  for (int n = 1; n <= kCells; ++n) takeCell(e.page, chart_.working, n);
  std::string payload;
  if (fresh) putU8(payload, kFresh);
  putU8(payload, kReset);
  for (const auto& [name, record] : chart_.pageFiles) putFile(payload, name, record);
  putTable(payload, chart_);
  for (int n = 1; n <= kCells; ++n) putCell(payload, chart_.working, n);
  putCursor(payload, chart_);
  std::string bytes;
  frameInto(frame_, kHeader, kHeaderText);
  bytes += frame_;
  frameInto(frame_, kStep, payload);
  bytes += frame_;
  return replaceFile(bytes);
}

bool Journal::replaceFile(const std::string& bytes) {
  // The new journal is whole on the disk before it takes the old one's
  // place; a link or anything else under either name is replaced, never
  // followed.
  ::unlink(kJournalNewFileName);
  // The descriptor stays open as the journal for later appends, hence O_APPEND. O_EXCL makes the
  // open fail if something has taken the name again since the unlink.
  const int fd = openFile(kJournalNewFileName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_APPEND, 0644);
  bool ok = fd >= 0 && writeAll(fd, bytes.data(), bytes.size()) && syncFile(fd) == 0 &&
            renameFile(kJournalNewFileName, kJournalFileName) == 0;
  if (!ok) {
    // Saved before the close and the unlink below, either of which may set errno anew.
    failedFull_ = errno == ENOSPC || errno == EDQUOT;
    if (fd >= 0) ::close(fd);
    ::unlink(kJournalNewFileName);
    return false;
  }
  ++syncs_;
  const int dir = openDirectory();
  if (dir >= 0) {
    syncFile(dir);  // the rename itself on the disk
    ::close(dir);
  }
  int old = -1;
  {
    // syncLoop() duplicates fd_ under the same lock, so it sees either the old file or the new
    // one, never a closed number. The new file was synced above, so nothing is due any longer.
    std::lock_guard<std::mutex> lock(mutex_);
    old = fd_;
    fd_ = fd;
    dirty_ = false;
  }
  if (old >= 0) ::close(old);
  length_ = bytes.size();
  ++records_;
  return true;
}

// Leaves a journal of just a header and an end record, which tells the next start that the editor
// closed in good order. If it cannot be written, the old journal stays in place.
void Journal::end() {
  if (!begun_) return;  // an old journal not taken over stays as it is
  std::string bytes;
  frameInto(frame_, kHeader, kHeaderText);
  bytes += frame_;
  frameInto(frame_, kEnd, {});
  bytes += frame_;
  if (!replaceFile(bytes)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  ::close(fd_);
  fd_ = -1;
}

void Journal::syncIfDue() {
  if (fd_ < 0) return;
  bool due = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // dirtySince_ is the time of the first append not yet synced.
    due = dirty_ && now() - dirtySince_ >= options_.syncEvery;
  }
  if (due) syncNow();
}

void Journal::markDirty() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A later append does not move the time on, so steady typing cannot put the sync off for ever.
    if (dirty_) return;
    dirty_ = true;
    dirtySince_ = now();
  }
  wake_.notify_all();
}

void Journal::syncNow() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared before the sync so that the background thread does not do the same work again; the
    // lock is not held during the slow call.
    dirty_ = false;
  }
  if (syncFile(fd_) != 0) {
    failedFull_ = errno == ENOSPC || errno == EDQUOT;
    broken_ = true;
    return;
  }
  ++syncs_;
}

// Waits for unsynced data, lets it age for syncEvery so that one sync covers many appends, then
// syncs with the lock released so that typing is not held up.
void Journal::syncLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || dirty_; });
    if (stop_) return;
    // Sleeps until the data is due, unless it was synced meanwhile.
    const auto due = dirtySince_ + options_.syncEvery;
    // True means that the wait ended early, by a stop or because the data was synced elsewhere;
    // false means that the time is up and the data still unsynced.
    if (wake_.wait_until(lock, due, [this] { return stop_ || !dirty_; })) {
      if (stop_) return;
      continue;
    }
    if (fd_ < 0) continue;
    // A duplicate keeps the file open for this sync even if replaceFile() or end() closes fd_
    // meanwhile.
    const int fd = ::dup(fd_);
    // Cleared before the sync, not after: an append made while it runs sets it again and gets a
    // sync of its own.
    dirty_ = false;
    lock.unlock();
    const bool failed = fd < 0 || syncFile(fd) != 0;
    if (fd >= 0) ::close(fd);
    lock.lock();
    // Only noted here, since reporting draws on the screen and waits for a key; beforeKey() does
    // that on the editor's thread.
    if (failed) syncFailed_ = true;
  }
}

void Journal::report(Editor& e, bool full) {
  // One report for a run of failures: beforeKey() allows the next one only after the journal has
  // been written whole again.
  if (reported_) return;
  reported_ = true;
  reportDiskError(e, full);
  showHotkeyLine(e);
  showStatusLine(e);
}

}  // namespace kestra
