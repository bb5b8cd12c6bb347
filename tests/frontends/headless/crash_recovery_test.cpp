// The editor killed (SIGKILL) at many points of random key scripts, after
// keys and inside file steps, and a power cut that loses every write not yet
// synced: each time a fresh start brings the chart back and SAVEs it, and
// the saved chart must be the one that stood after the last key taken (or,
// for a kill inside a key's file steps, the one before it). For a power cut
// it must be one that existed in the last 2 seconds of work.
//
// KESTRA_KILL_SEEDS=FIRST-LAST and KESTRA_KILL_ACTIONS=N run a longer hunt;
// the counts of each run are printed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/headless/replay.h"
#include "frontends/headless/screenshot.h"
#include "platform/file_calls.h"
#include "chart/chart_file.h"
#include "chart/page_record.h"
#include "model/model.h"
#include "store/crash_recovery.h"
#include "store/journal.h"
#include "store/page_store.h"
#include "support/replay_support.h"
#include "support/temp_folder.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;
using Clock = Journal::Clock;

// A random script of actions: placing, typing, page commands, LOAD, SAVE,
// ERASE and UNERASE, MOVE, RECOVER, undo and redo.
std::string randomScript(unsigned seed, int actions) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  static const std::vector<std::string> moves = {"Shift+Up", "Shift+Down", "Shift+Left", "Shift+Right",
                                                 "Shift+Home", "Shift+End"};
  static const std::vector<std::string> fixed = {
      "PgDn", "PgUp", "Tab", "Enter", "Backspace", "Del", "Ins", "Shift+Ins", "Shift+Del", "Up", "Down",
      "Alt+A Enter", "Alt+I Enter", "Alt+D Enter", "Alt+R Enter", "Alt+U Enter", "Ctrl+Z", "Ctrl+Y",
      "Alt+G Enter \"2\" Enter", "Alt+L Enter \"CHART.KES\" Enter", "Alt+S Enter \"MINE.KES\" Enter",
      "Alt+E Enter Enter Shift+Down Shift+Right Enter", "Alt+M Enter Right Down Left Esc"};
  std::string s = "Enter\n";  // the title screen
  for (int i = 0; i < actions; ++i) {
    switch (pick(4)) {
      case 0: s += "F" + std::to_string(1 + pick(10)); break;
      case 1: s += "\"" + std::string(1 + pick(4), static_cast<char>('A' + pick(26))) + "\""; break;
      case 2: s += moves[static_cast<size_t>(pick(static_cast<int>(moves.size())))]; break;
      default: s += fixed[static_cast<size_t>(pick(static_cast<int>(fixed.size())))]; break;
    }
    s += "\n";
  }
  return s;
}

// The chart as SAVE would write it now, read from the working page and the
// page files, without touching the editor.
std::string chartNow(const Editor& e) {
  std::string text = numberLine(e.st.pageCount);
  for (int p = 1; p <= e.st.pageCount; ++p) {
    if (p == e.st.currentPage) {
      text += pageRecord(documentPage(e.page));
      continue;
    }
    const auto bytes = test::fileBytes(e.pageFileName[static_cast<size_t>(p)]);
    text += bytes ? *bytes : "?";
  }
  return text;
}

// Stands between the editor and its journal: counts the points where the
// chart stands whole, writes down the chart there, and can die at one.
class Watcher : public ChangeJournal {
 public:
  explicit Watcher(ChangeJournal& real) : real_(real) {}
  bool start(Editor& e, bool fresh) override { return real_.start(e, fresh); }
  void end() override {
    ending = true;
    real_.end();
  }
  void pageFileWritten(const std::string& name, const std::string& record) override {
    real_.pageFileWritten(name, record);
  }
  void pageFileLost(const std::string& name) override { real_.pageFileLost(name); }
  void beforeKey(Editor& e) override {
    real_.beforeKey(e);
    ++points;
    if (points == dieAt) ::raise(SIGKILL);
    if (record) charts.push_back(chartNow(e));
    if (afterPoint) afterPoint();
  }

  int points = 0;
  bool ending = false;  // in the clean end of the run
  int dieAt = -1;
  bool record = false;
  std::vector<std::string> charts;  // charts[i]: at point i + 1
  std::function<void()> afterPoint;

 private:
  ChangeJournal& real_;
};

std::string sampleChart() {
  return *test::fileBytes(fs::path(KESTRA_SOURCE_DIR) / "examples" / "morning.kes");
}

// A folder as each run finds it: a chart to LOAD.
void prepare(const fs::path& dir) {
  fs::remove_all(dir);
  fs::create_directories(dir);
  test::writeFileBytes(dir / "CHART.KES", sampleChart());
}

// A journal whose clock stands still: syncs only at page-file writes, so a
// run's file calls are the same every time.
Journal::Options stillJournal() {
  Journal::Options o;
  o.syncInBackground = false;
  const auto t0 = Clock::now();
  o.now = [t0] { return t0; };
  return o;
}

ReplayOptions replayIn(const fs::path& dir, const std::string& script) {
  ReplayOptions o;
  o.scriptPath = "kill-test";
  o.scriptText = script;
  o.dir = dir.string();
  o.out = (dir.parent_path() / "out").string();
  o.journal = stillJournal();
  return o;
}

struct Reference {
  std::vector<std::string> charts;  // at each point
  std::vector<int> pointOfCall;     // per file call: the points passed before it, -1 in the clean end
};

Reference referenceRun(const fs::path& dir, const std::string& script) {
  prepare(dir);
  Reference ref;
  std::unique_ptr<Watcher> watcher;
  ReplayOptions o = replayIn(dir, script);
  o.onStart = [&](Editor& e) {
    watcher = std::make_unique<Watcher>(*e.journal);
    watcher->record = true;
    e.journal = watcher.get();
  };
  setFileFaultHook([&](FileCall) {
    ref.pointOfCall.push_back(!watcher ? 0 : watcher->ending ? -1 : watcher->points);
    return 0;
  });
  std::ostringstream err;
  const int status = runReplay(o, err);
  setFileFaultHook(nullptr);
  EXPECT_EQ(status, 0) << err.str();
  ref.charts = watcher->charts;
  return ref;
}

// Runs the script in a child that dies at point dieAt or at file call
// dieAtCall (counted from 1); true when it died by SIGKILL.
bool killedRun(const fs::path& dir, const std::string& script, int dieAt, int dieAtCall) {
  prepare(dir);
  const pid_t child = ::fork();
  if (child == 0) {
    std::unique_ptr<Watcher> watcher;
    ReplayOptions o = replayIn(dir, script);
    o.onStart = [&](Editor& e) {
      watcher = std::make_unique<Watcher>(*e.journal);
      watcher->dieAt = dieAt;
      e.journal = watcher.get();
    };
    int calls = 0;
    if (dieAtCall > 0)
      setFileFaultHook([&](FileCall) {
        if (++calls == dieAtCall) ::raise(SIGKILL);
        return 0;
      });
    std::ostringstream err;
    runReplay(o, err);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A fresh start in dir answers Y when asked and SAVEs: the saved chart.
std::string recoverAndSave(const fs::path& dir) {
  const bool asked = readJournal(dir.string()).leftByCrash();
  ReplayOptions o = replayIn(dir, std::string(asked ? "Enter Y " : "Enter ") + "Alt+S Enter \"OUT.KES\" Enter\n");
  std::ostringstream err;
  EXPECT_EQ(runReplay(o, err), 0) << err.str();
  const auto saved = test::fileBytes(dir / "OUT.KES");
  return saved ? *saved : std::string("(nothing saved)");
}

struct Tally {
  int kills = 0, exact = 0, previous = 0, ended = 0;
};

void killEverywhere(unsigned seed, int actions, int callStride, Tally& keys, Tally& steps) {
  test::TempFolder root;
  const fs::path dir = root.path() / "work";
  const std::string script = randomScript(seed, actions);
  const Reference ref = referenceRun(dir, script);
  ASSERT_FALSE(ref.charts.empty());

  // After each key: the chart after that key, exactly.
  for (int point = 1; point <= static_cast<int>(ref.charts.size()); ++point) {
    ASSERT_TRUE(killedRun(dir, script, point, 0)) << "seed " << seed << " point " << point;
    ++keys.kills;
    const std::string saved = recoverAndSave(dir);
    ASSERT_EQ(saved, ref.charts[static_cast<size_t>(point - 1)])
        << "seed " << seed << ", killed at point " << point << "\n" << script;
    ++keys.exact;
  }
  // Inside file steps: the chart after the key being handled, or before it.
  const int calls = static_cast<int>(ref.pointOfCall.size());
  for (int call = 1; call <= calls; call += callStride) {
    const int before = ref.pointOfCall[static_cast<size_t>(call - 1)];
    if (before == 0) continue;  // before the editor loop: nothing to bring back yet
    ASSERT_TRUE(killedRun(dir, script, -1, call)) << "seed " << seed << " call " << call;
    ++steps.kills;
    if (before < 0) {
      // Inside the clean end: the chart is offered back whole, or the end was made.
      const JournalReading left = readJournal(dir.string());
      if (left.ended) {
        ++steps.ended;
        continue;
      }
      ASSERT_EQ(recoverAndSave(dir), ref.charts.back()) << "seed " << seed << ", killed in the end at call " << call;
      ++steps.exact;
      continue;
    }
    const std::string saved = recoverAndSave(dir);
    const std::string& earlier = ref.charts[static_cast<size_t>(before - 1)];
    const bool later = before < static_cast<int>(ref.charts.size()) && saved == ref.charts[static_cast<size_t>(before)];
    int same = -1;
    for (size_t i = 0; i < ref.charts.size(); ++i)
      if (ref.charts[i] == saved) same = static_cast<int>(i) + 1;
    ASSERT_TRUE(saved == earlier || later)
        << "equal to point " << same << " of " << ref.charts.size() << "; seed " << seed << ", killed at file call " << call << " after point " << before << "\n" << script;
    ++(later ? steps.exact : steps.previous);
  }
}

void printTally(const char* what, const Tally& keys, const Tally& steps) {
  std::printf("%s: %d kills after keys, %d recovered exactly; %d kills inside file steps, %d recovered as after "
              "the key, %d as before it, %d inside a clean end that was made\n",
              what, keys.kills, keys.exact, steps.kills, steps.exact, steps.previous, steps.ended);
}

TEST(CrashRecovery, KilledAfterAnyKeyOrInsideAnyFileStepComesBackWhole) {
  Tally keys, steps;
  for (unsigned seed = 1; seed <= 3; ++seed) killEverywhere(seed, 40, 1, keys, steps);
  printTally("kills", keys, steps);
  EXPECT_GT(keys.kills, 100);
  EXPECT_GT(steps.kills, 100);
}

// A start that is itself killed inside any of its file steps (bringing the
// chart back, the new journal, SAVE, the clean end) loses nothing either.
TEST(CrashRecovery, KilledWhileBringingTheChartBackComesBackAgain) {
  test::TempFolder root;
  const fs::path dir = root.path() / "work";
  const std::string script = randomScript(7, 30);
  const Reference ref = referenceRun(dir, script);
  const std::string& expected = ref.charts.back();
  const std::string recovery = "Enter Y Alt+S Enter \"OUT.KES\" Enter\n";
  int kills = 0;
  for (int call = 1;; ++call) {
    ASSERT_TRUE(killedRun(dir, script, static_cast<int>(ref.charts.size()), 0));
    // The recovering start, killed at its file call number call.
    const pid_t child = ::fork();
    if (child == 0) {
      int calls = 0;
      setFileFaultHook([&](FileCall) {
        if (++calls == call) ::raise(SIGKILL);
        return 0;
      });
      std::ostringstream err;
      runReplay(replayIn(dir, recovery), err);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) break;  // the start ran to its end
    ++kills;
    const JournalReading left = readJournal(dir.string());
    if (left.ended) {
      EXPECT_EQ(test::fileBytes(dir / "OUT.KES"), expected) << "killed at call " << call;
      continue;
    }
    fs::remove(dir / "OUT.KES");
    EXPECT_EQ(recoverAndSave(dir), expected) << "killed at call " << call;
  }
  std::printf("%d kills while bringing the chart back\n", kills);
  EXPECT_GT(kills, 5);
}

// A power cut: every write not synced is lost. The journal's bytes at each
// sync are what the disk keeps; a cut just before any sync, or at any key,
// must leave a chart that existed in the last 2 s of work. The clock runs
// 10 ms a tick, 300 ms between keys, and the journal syncs by it as its
// thread would.
TEST(CrashRecovery, PowerCutLeavesAChartOfTheLastTwoSeconds) {
  for (unsigned seed = 11; seed <= 13; ++seed) {
    test::TempFolder root;
    const fs::path dir = root.path() / "work";
    prepare(dir);
    auto now = Clock::now();
    const auto t0 = now;
    std::vector<Clock::time_point> born;  // when the chart at each point came to stand
    std::vector<std::string> charts;
    // What the disk holds for each file (by inode) as of its last sync, and
    // the cuts: the time and the journal's synced bytes then.
    std::map<ino_t, std::string> durable;
    struct Cut {
      Clock::time_point at;
      std::optional<std::string> journal;
    };
    std::vector<Cut> cuts;
    const fs::path journalPath = dir / kJournalFileName;
    auto cutNow = [&] {
      struct stat info {};
      std::optional<std::string> kept;
      if (::stat(journalPath.c_str(), &info) == 0 && durable.count(info.st_ino)) kept = durable[info.st_ino];
      cuts.push_back({now, kept});
    };
    setFileSyncHook([&](int fd) {
      cutNow();
      struct stat info {};
      if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return;
      durable[info.st_ino] = *test::fileBytes("/proc/self/fd/" + std::to_string(fd));
    });
    std::unique_ptr<Watcher> watcher;
    Journal* journal = nullptr;
    ReplayOptions o = replayIn(dir, randomScript(seed, 60));
    o.journal.syncInBackground = false;
    o.journal.now = [&now] { return now; };
    o.onStart = [&](Editor& e) {
      journal = static_cast<Journal*>(e.journal);
      watcher = std::make_unique<Watcher>(*e.journal);
      e.journal = watcher.get();
      watcher->afterPoint = [&] {
        born.push_back(now);
        charts.push_back(chartNow(e));
        cutNow();
        for (int tick = 0; tick < 30; ++tick) {  // the person's pause before the next key
          now += std::chrono::milliseconds(10);
          journal->syncIfDue();
        }
      };
    };
    std::ostringstream err;
    const int status = runReplay(o, err);
    setFileSyncHook(nullptr);
    ASSERT_EQ(status, 0) << err.str();

    int checked = 0;
    for (const Cut& cut : cuts) {
      if (cut.at == t0) continue;  // before the first key: nothing was made yet
      ASSERT_TRUE(cut.journal) << "no journal on the disk at " << (cut.at - t0).count();
      const JournalReading left = decodeJournal(*cut.journal);
      ASSERT_TRUE(left.found);
      if (left.ended) continue;  // after the clean end at the script's end: nothing to bring back
      const std::string chart = chartFileBytes(journaledDocument(left.chart));
      // The chart of some point that still stood 2 s before the cut.
      bool recent = false;
      for (size_t i = 0; i < charts.size() && !recent; ++i) {
        const auto gone = i + 1 < born.size() ? born[i + 1] : Clock::time_point::max();
        recent = charts[i] == chart && born[i] <= cut.at && gone >= cut.at - std::chrono::seconds(2);
      }
      std::string matches;
      for (size_t i = 0; i < charts.size(); ++i)
        if (charts[i] == chart) matches += " " + std::to_string((born[i] - t0) / std::chrono::milliseconds(1));
      ASSERT_TRUE(recent) << "seed " << seed << ", cut at " << (cut.at - t0) / std::chrono::milliseconds(1)
                          << " ms; ended " << left.ended << ", the chart of the points born at" << matches;
      ++checked;
    }
    std::printf("seed %u: %d power cuts, each left a chart of the last 2 s\n", seed, checked);
    EXPECT_GT(checked, 40);
  }
}

struct Replayed {
  int status = 0;
  std::string err;
  std::vector<std::string> events;
};

// The state at the first key the editor waits for.
struct FirstWait {
  int row = 0, col = 0, page = 0, pages = 0, saved = -1;
};

Replayed replayScript(const fs::path& dir, const std::string& script, FirstWait* first = nullptr) {
  ReplayOptions o = replayIn(dir, script);
  std::unique_ptr<Watcher> watcher;
  o.onStart = [&](Editor& e) {
    watcher = std::make_unique<Watcher>(*e.journal);
    e.journal = watcher.get();
    watcher->afterPoint = [&] {
      if (!first || watcher->points != 1) return;
      *first = {e.st.cursorRow, e.st.cursorCol, e.st.currentPage, e.st.pageCount, e.st.chartSaved};
    };
  };
  std::ostringstream err;
  Replayed r;
  r.status = runReplay(o, err);
  r.err = err.str();
  std::istringstream log(*test::fileBytes(fs::path(o.out) / "events.log"));
  for (std::string line; std::getline(log, line);) r.events.push_back(line);
  return r;
}

// The chart of a short script, killed after its last key: what it left.
std::string killedAfter(const fs::path& dir, const std::string& script) {
  const Reference ref = referenceRun(dir, script);
  EXPECT_TRUE(killedRun(dir, script, static_cast<int>(ref.charts.size()), 0));
  return ref.charts.back();
}

const std::string kTwoPages = "Enter F2 \"HELLO\" Alt+A Enter F3 Shift+Down F4\n";

TEST(CrashRecovery, TheQuestionTakesOnlyYesOrNoAndYBringsTheChartBackUnsaved) {
  test::TempFolder root;
  const fs::path dir = root.path() / "work";
  const std::string chart = killedAfter(dir, kTwoPages);
  FirstWait first;
  const Replayed r =
      replayScript(dir, "Enter shot asked x Q Enter Esc 1 y shot back Alt+S Enter \"OUT.KES\" Enter", &first);
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path out = dir.parent_path() / "out";
  const Bitmap asked = *readPngBitmap((out / "asked.png").string());
  EXPECT_EQ(test::shotText(asked, kMessageRow, 3, 21), "CHART LEFT BY A CRASH");
  EXPECT_EQ(test::shotText(asked, kPromptRow, 3, 17), "Recover it (Y/N)?");
  // x, Q, Enter, Esc and 1 each beep; y answers.
  EXPECT_EQ(std::count(r.events.begin(), r.events.end(), "tone 800 4"), 5);
  const Bitmap back = *readPngBitmap((out / "back.png").string());
  EXPECT_EQ(test::shotText(back, kPromptRow, 3, 12), "Page 2 of 2 ");
  EXPECT_EQ(test::shotText(back, kMessageRow, 3, 4), "Alt ");  // the hotkey line is back
  EXPECT_EQ(test::fileBytes(dir / "OUT.KES"), chart);
  // Where the dead editor left it: row 2 of page 2 of 2, and not saved.
  EXPECT_EQ(first.row, 2);
  EXPECT_EQ(first.col, 1);
  EXPECT_EQ(first.page, 2);
  EXPECT_EQ(first.pages, 2);
  EXPECT_EQ(first.saved, 0);
}

TEST(CrashRecovery, NKeepsTheChartAsRecoveredKesAndStartsEmpty) {
  test::TempFolder root;
  const fs::path dir = root.path() / "work";
  const std::string chart = killedAfter(dir, kTwoPages);
  const Replayed r = replayScript(dir, "Enter n Alt+S Enter \"OUT.KES\" Enter");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::fileBytes(dir / kRecoveredChartName), chart);
  const auto saved = *test::fileBytes(dir / "OUT.KES");
  EXPECT_EQ(saved.substr(0, 5), " 1 \r\n");
  EXPECT_EQ(saved.size(), 293u);  // one empty page
  // Answered once: the next start asks nothing.
  EXPECT_FALSE(readJournal(dir.string()).leftByCrash());
}

// When RECOVERED.KES cannot be written, N reports it and the old journal
// stays for the next start, which offers the chart again.
TEST(CrashRecovery, NThatCannotKeepTheChartAsideKeepsTheOldJournal) {
  test::TempFolder root;
  const fs::path dir = root.path() / "work";
  const std::string chart = killedAfter(dir, kTwoPages);
  fs::create_directory(dir / kRecoveredChartName);  // no file can take its place
  const Replayed r = replayScript(dir, "Enter N Space F5 Alt+Q Enter Y");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.events.back(), "end program");
  EXPECT_TRUE(readJournal(dir.string()).leftByCrash());
  fs::remove(dir / kRecoveredChartName);
  EXPECT_EQ(recoverAndSave(dir), chart);
}

TEST(CrashRecovery, CleanEndsAndUntouchedChartsLeaveNoQuestion) {
  struct Case {
    const char* name;
    std::string script;  // the editor is killed after it, unless it ends by itself
    bool asks;
  };
  const std::vector<Case> cases = {
      {"no key", "Enter", false},
      {"cursor keys only", "Enter Shift+Down Shift+Right Down Tab", false},
      {"a symbol", "Enter F1", true},
      {"a symbol, then NEW", "Enter F1 Alt+N Enter Y", false},
      {"a page turn", "Enter Alt+A Enter", true},
      {"a symbol, then QUIT", "Enter F1 Alt+Q Enter Y", false},
  };
  for (const Case& c : cases) {
    test::TempFolder root;
    const fs::path dir = root.path() / "work";
    if (c.script.find("Alt+Q") != std::string::npos) {
      prepare(dir);
      EXPECT_TRUE(replayScript(dir, c.script).events.back() == "end program") << c.name;
    } else {
      killedAfter(dir, c.script);
    }
    EXPECT_EQ(readJournal(dir.string()).leftByCrash(), c.asks) << c.name;
  }
}

TEST(CrashRecovery, Hunt) {
  const char* seeds = std::getenv("KESTRA_KILL_SEEDS");
  if (!seeds) GTEST_SKIP() << "set KESTRA_KILL_SEEDS=FIRST-LAST [KESTRA_KILL_ACTIONS=N] to run";
  unsigned first = 0, last = 0;
  if (std::sscanf(seeds, "%u-%u", &first, &last) != 2) last = first = static_cast<unsigned>(std::atoi(seeds));
  const char* n = std::getenv("KESTRA_KILL_ACTIONS");
  Tally keys, steps;
  for (unsigned seed = first; seed <= last; ++seed) killEverywhere(seed, n ? std::atoi(n) : 80, 1, keys, steps);
  printTally("hunt", keys, steps);
}

}  // namespace
}  // namespace kestra
