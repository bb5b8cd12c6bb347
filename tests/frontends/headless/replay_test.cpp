/*
 * Plays short key scripts through the headless replay tool and checks the exit status, error text,
 * event log and screen shots. Status 0 covers a run that ended normally, even when the program
 * itself refused to start; 2 is a fault in the script, and 1 a fault in the options or the folder.
 * Some tests go through runReplayScript and read its ReplayResult. Others fill in ReplayOptions
 * and call runReplay in this process, where onFinish can hand over the final screen. The last test
 * compares a log made with announcements to one made without.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/headless/replay.h"
#include "platform/folder_lock.h"
#include "support/replay_support.h"

namespace kestra::test {
namespace {

namespace fs = std::filesystem;

ReplayRun withArgs(std::vector<std::string> args) {
  ReplayRun run;
  run.args = std::move(args);
  return run;
}

// Puts each event on a line of its own, so a failed check prints the log in readable form.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

TEST(Replay, ShotsOfTheTitleAndTheWorkspace) {
  const ReplayResult r = runReplayScript("shot title Enter shot after\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // This has to be fatal: the indexing and back() below are undefined on a log that is too short.
  ASSERT_GE(r.events.size(), 3u) << joined(r.events);
  EXPECT_EQ(r.events[0], "mode text");
  EXPECT_EQ(r.events[1], "mode graphics");
  EXPECT_EQ(r.events.back(), "end script");

  const auto title = r.shot("title");
  const auto after = r.shot("after");
  ASSERT_TRUE(title && after);
  EXPECT_EQ(title->width, 640);
  EXPECT_EQ(title->height, 200);
  // The arguments are row, column and length, counted from 1. Six letters from column 37 fill
  // columns 37 to 42 of 80. With 640 by 200 pixels and 80 by 25 cells, a cell is 8 by 8.
  EXPECT_EQ(shotText(*title, 10, 37, 6), "KESTRA");
  EXPECT_EQ(shotText(*title, 12, 34, 12), "Version  1.0");
  EXPECT_EQ(shotText(*title, 25, 28, 26), "Press any key to continue.");
  // Nothing else on the title screen's first rows.
  EXPECT_EQ(shotText(*title, 1, 1, 80), std::string(80, ' '));
  // After the key the title is gone and the editing screen is drawn.
  EXPECT_NE(shotText(*after, 10, 37, 6), "KESTRA");
  EXPECT_GT(differingPixels(*title, *after), 1000);
  // Pixel values are added up, not counted, so a pixel with a value above 1 weighs more. The limit
  // is only a floor that a blank screen cannot reach.
  long lit = 0;
  for (uint8_t p : after->pixels) lit += p;
  EXPECT_GT(lit, 2000) << "the workspace frames and palette";
}

TEST(Replay, WithoutTheAdapterTheProgramRefusesAndEnds) {
  const ReplayResult r = runReplayScript("shot refusal x y z\n", withArgs({"--no-adapter"}));
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  // The whole log is compared, so a switch to graphics mode would fail here. The last line is "end
  // program" and not "end script" because the program stops by itself instead of running out of
  // keys.
  EXPECT_EQ(r.events, (std::vector<std::string>{"mode text", "tone 800 4", "end program"}));
  const auto shot = r.shot("refusal");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shotText(*shot, 20, 12, 57), "THIS PROGRAM REQUIRES THE COLOR/GRAPHICS MONITOR ADAPTER.");
  EXPECT_EQ(shotText(*shot, 25, 28, 26), "Press any key to continue.");
}

TEST(Replay, ScriptErrorsGiveFileAndLine) {
  const ReplayResult r = runReplayScript("Enter\n# fine\n  Bogus Enter\n");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.errors.find(r.scriptFile.string() + ":3: unknown key 'Bogus'"), std::string::npos) << r.errors;
  EXPECT_TRUE(r.events.empty());

  // A shot name becomes a file name in the output folder, so one that climbs out of it is a script
  // error.
  const ReplayResult escape = runReplayScript("shot ../../evil\n");
  EXPECT_EQ(escape.exitCode, 2);
  EXPECT_NE(escape.errors.find(":1: shot name"), std::string::npos) << escape.errors;
  // Two folders above out is where ../../evil.png would have landed.
  EXPECT_FALSE(fs::exists(escape.out.parent_path().parent_path() / "evil.png"));
}

TEST(Replay, ScriptFromStandardInputAndLogInTheProgramFolder) {
  ReplayRun run;
  run.viaStdin = true;
  // Shots and log go into the program's own folder here, which is why both are looked for under
  // r.dir.
  run.outIsDir = true;
  const ReplayResult r = runReplayScript("shot t\n", run);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(fs::exists(r.dir / "events.log"));
  EXPECT_TRUE(fs::exists(r.dir / "t.png"));
  EXPECT_EQ(r.events.back(), "end script");

  // The same ReplayRun is used again, so the script still arrives on standard input and the error
  // says <stdin> in place of a file name. The group opened by { is never closed.
  run.args = {"--no-adapter"};
  const ReplayResult bad = runReplayScript("{ x\n", run);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.errors.find("<stdin>:1: "), std::string::npos) << bad.errors;
}

TEST(Replay, OtherFailuresGiveStatusOne) {
  // The script is valid in all three cases, so status 1 can only come from the arguments.
  const ReplayResult missing = runReplayScript("Enter\n", withArgs({"--dir", "/nonexistent/kestra"}));
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.errors.find("/nonexistent/kestra"), std::string::npos) << missing.errors;

  const ReplayResult option = runReplayScript("Enter\n", withArgs({"--frobnicate"}));
  EXPECT_EQ(option.exitCode, 1);
  EXPECT_NE(option.errors.find("unknown option"), std::string::npos);

  const ReplayResult two = runReplayScript("Enter\n", withArgs({"second-script.kr"}));
  EXPECT_EQ(two.exitCode, 1);
}

TEST(Replay, ProgramRunsInItsFolder) {
  // The shots go to --out, which is made when missing; nothing of the run
  // lands in the folder the tool was started from.
  TempFolder root;
  const fs::path dir = root.path() / "work";
  fs::create_directories(dir);
  ReplayOptions o;
  // With scriptText set no file is read, and scriptPath is just a label.
  o.scriptPath = "inline";
  o.scriptText = "shot here\n";
  o.dir = dir.string();
  o.out = (root.path() / "new" / "out").string();
  std::ostringstream err;
  // runReplay works inside the test process, so a working folder left changed would carry over
  // into later tests.
  const fs::path before = fs::current_path();
  EXPECT_EQ(runReplay(o, err), 0) << err.str();
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_TRUE(fs::exists(root.path() / "new" / "out" / "here.png"));
  EXPECT_TRUE(fs::exists(root.path() / "new" / "out" / "events.log"));
}

// A second editor in a folder (here: the lock held by this test, as a
// running kestra would) says so, names the folder and touches no file.
TEST(Replay, SecondEditorInAFolderRefusesBeforeTouchingAnyFile) {
  TempFolder root;
  const fs::path dir = root.path() / "work";
  fs::create_directories(dir);
  FolderLock running;
  std::string why;
  ASSERT_TRUE(running.take(dir.string(), why));
  // Listed after the lock is taken, so anything the lock itself puts in the folder is in both
  // lists.
  const auto before = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    return names;
  }();

  ReplayOptions o;
  o.scriptPath = "inline";
  // If the run were let in, these keys would try to save a chart.
  o.scriptText = "Enter Alt+S \"X\" Enter\n";
  o.dir = dir.string();
  std::ostringstream err;
  EXPECT_EQ(runReplay(o, err), 1);
  // The message gives the resolved path, so links in the temporary path have to be resolved here
  // too.
  EXPECT_NE(err.str().find(fs::canonical(dir).string()), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("already working"), std::string::npos) << err.str();

  std::vector<std::string> after;
  for (const auto& entry : fs::directory_iterator(dir)) after.push_back(entry.path().filename());
  EXPECT_EQ(after, before);
  // The script lies beside the locked folder, not in it. The refusal is now repeated with the real
  // executable, a separate process.
  const std::string script = (root.path() / "s.kr").string();
  writeFileBytes(script, "Enter\n");
  EXPECT_EQ(runProgram({KESTRA_REPLAY_EXE, "--dir", dir.string(), script}), 1);
  EXPECT_FALSE(fs::exists(dir / "events.log"));
  running.release();
  // The same command succeeds once the lock is released, which shows that the lock alone caused
  // the refusal.
  EXPECT_EQ(runProgram({KESTRA_REPLAY_EXE, "--dir", dir.string(), script}), 0);
  EXPECT_TRUE(fs::exists(dir / "events.log"));
}

TEST(ReplayLibrary, UnreadableScriptIsAScriptError) {
  TempFolder root;
  ReplayOptions o;
  // scriptText stays unset, so the script must be read from this path.
  o.scriptPath = (root.path() / "missing.kr").string();
  o.dir = root.path().string();
  std::ostringstream err;
  EXPECT_EQ(runReplay(o, err), 2);
  EXPECT_NE(err.str().find("missing.kr: cannot read the script"), std::string::npos) << err.str();
  // A folder given as the script fails in the same way. Only the status is checked, as err still
  // holds the first message.
  o.scriptPath = root.path().string();
  EXPECT_EQ(runReplay(o, err), 2);
  EXPECT_FALSE(fs::exists(root.path() / "events.log"));
}

// Through the library the text cells can be read directly.
struct TextScreen {
  // No run is expected to return -1, so a status that was never set cannot pass.
  int status = -1;
  std::string row20, row25, row10;
};

// Copies the cells into strings while the run is finishing, since the screen is only lent to
// onFinish and the folder is gone on return.
TextScreen runForText(const std::string& script, bool noAdapter) {
  TempFolder root;
  ReplayOptions o;
  o.scriptPath = "inline";
  o.scriptText = script;
  o.dir = root.path().string();
  o.noAdapter = noAdapter;
  TextScreen t;
  o.onFinish = [&t](const Screen& s) {
    t.row10 = std::string(s.textAt(10, 37, 6));
    t.row20 = std::string(s.textAt(20, 12, 57));
    t.row25 = std::string(s.textAt(25, 28, 26));
  };
  std::ostringstream err;
  t.status = runReplay(o, err);
  return t;
}

TEST(ReplayLibrary, RefusalAndTitleTexts) {
  const TextScreen refused = runForText("Enter\n", true);
  EXPECT_EQ(refused.status, 0);
  EXPECT_EQ(refused.row10, "KESTRA");
  EXPECT_EQ(refused.row20, "THIS PROGRAM REQUIRES THE COLOR/GRAPHICS MONITOR ADAPTER.");
  EXPECT_EQ(refused.row25, "Press any key to continue.");

  // The script runs out at the title screen: the run stops there.
  const TextScreen title = runForText("", false);
  EXPECT_EQ(title.status, 0);
  EXPECT_EQ(title.row10, "KESTRA");
  EXPECT_EQ(title.row20, std::string(57, ' '));
}

}  // namespace
}  // namespace kestra::test

namespace kestra {
namespace {

// The lines of events.log that are announcements, without "say ".
std::vector<std::string> said(const test::ReplayResult& r) {
  // rfind from position 0 matches only at the start of an event, and the prefix is four characters
  // long: "say GO" gives "GO".
  std::vector<std::string> out;
  for (const std::string& e : r.events)
    if (e.rfind("say ", 0) == 0) out.push_back(e.substr(4));
  return out;
}

TEST(Replay, SpeakLogsOneAnnouncementPerKeyInItsPlace) {
  // The first announcement comes before any key, then each key adds one: Enter the page, F1 the
  // box, G and O the text. The group in braces adds a single line for its two moves, from row 2 to
  // row 4. That makes 15 lines before Ctrl+Z.
  const std::string script =
      "Enter F1 \"GO\" Shift+Down F1 Shift+Up Alt+S Enter \"A\" Backspace Esc Shift+Down { Shift+Down Shift+Down } "
      "Ctrl+Z\n";
  const test::ReplayResult r = test::runReplayScript(script, test::withArgs({"--speak"}));
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const std::vector<std::string> expected = {
      "KESTRA Version 1.0 A flowchart editor for the keyboard Press any key to continue.",
      "Page 1 of 1 Menu # 1. Page 1, row 1, column 1: empty.",
      "Page 1, row 1, column 1: Process.",
      "Line 1: G",
      "Line 1: GO",
      "Page 1, row 2, column 1: empty.",
      "Page 1, row 2, column 1: Process. From page 1, row 1, column 1, Process 'GO'.",
      "Page 1, row 1, column 1: Process 'GO'. Next: page 1, row 2, column 1, Process.",
      "SAVE (Enter or Esc)",
      "SAVE. Filename:",
      "Filename: A",
      "Filename:",
      "Page 1 of 1 Menu # 1. Line 1: GO",
      "Page 1, row 2, column 1: Process. From page 1, row 1, column 1, Process 'GO'.",
      // Keys typed ahead are not announced one by one: the next wait says where they led.
      "Page 1, row 4, column 1: empty.",
  };
  const std::vector<std::string> got = said(r);
  // Strictly more, because the undo announcement follows the expected ones. It also keeps the end
  // of the range below within got.
  ASSERT_GT(got.size(), expected.size()) << test::joined(r.events);
  EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + static_cast<long>(expected.size())), expected)
      << test::joined(r.events);
  // Undo says what it did; the beep of the menu stays in its place.
  EXPECT_NE(got.back().find("UNDO"), std::string::npos) << test::joined(r.events);
  EXPECT_TRUE(r.hasEvent("tone 360 1"));
  // Without --speak the log is as before.
  const test::ReplayResult quiet = test::runReplayScript(script);
  EXPECT_TRUE(said(quiet).empty());
  std::vector<std::string> rest;
  for (const std::string& e : r.events)
    if (e.rfind("say ", 0) != 0) rest.push_back(e);
  // With the announcements taken out, both logs must agree in content and order, so speaking may
  // only add lines.
  EXPECT_EQ(rest, quiet.events);
}

}  // namespace
}  // namespace kestra
