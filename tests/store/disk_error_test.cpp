/*
 * Checks how a failed disk operation reaches the user. reportDiskError is called directly first,
 * then through guarded, which runs a callable, returns true if it finishes, and turns a thrown
 * DiskFailure into the same report and a false result. The report waits for a key, so the failing
 * cases queue one beforehand and the tests run without blocking.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/model.h"
#include "store/disk_error.h"
#include "support/temp_folder.h"
#include "support/test_platform.h"

namespace kestra {
namespace {

using Tones = std::vector<std::pair<int, int>>;
const std::pair<int, int> kBeep{800, 4};

TEST(DiskError, ReportFullAndOtherFailures) {
  for (bool full : {true, false}) {
    SCOPED_TRACE(full);
    test::TestEditor t;
    t.start();
    t.type("q");
    reportDiskError(t.e, full);
    const std::string message = full ? "DISK FULL" : "DISK ERROR";
    EXPECT_EQ(t.e.st.diskError, 1);
    EXPECT_EQ(t.tone.tones, Tones{kBeep});
    EXPECT_EQ(t.e.st.messageText, message);
    // The 30 columns read are one blank, the message and padding: "DISK FULL" has 9 characters, so
    // 1 + 9 + 20.
    EXPECT_EQ(t.screen.textAt(kMessageRow, 2, 30), " " + message + std::string(29 - message.size(), ' '));
    EXPECT_EQ(t.screen.textAt(kPromptRow, 2, 30), " Press any key to continue.   ");
    EXPECT_TRUE(t.keyboard.keys.empty());  // the key was waited for
  }
}

TEST(Guarded, SuccessReportsNothing) {
  test::TestEditor t;
  t.start();
  bool ran = false;
  EXPECT_TRUE(guarded(t.e, [&] { ran = true; }));
  EXPECT_TRUE(ran);
  EXPECT_EQ(t.e.st.diskError, 0);
  EXPECT_TRUE(t.tone.tones.empty());
}

TEST(Guarded, FirstFailureEndsTheOperationAndIsReported) {
  for (bool full : {true, false}) {
    SCOPED_TRACE(full);
    test::TestEditor t;
    t.start();
    t.type("q");
    bool restRan = false;
    EXPECT_FALSE(guarded(t.e, [&] {
      throw DiskFailure{full};
      restRan = true;
    }));
    EXPECT_FALSE(restRan);
    EXPECT_EQ(t.e.st.diskError, 1);
    EXPECT_EQ(t.e.st.messageText, full ? "DISK FULL" : "DISK ERROR");
    EXPECT_EQ(t.tone.tones, Tones{kBeep});
  }
}

TEST(Guarded, OtherExceptionsPassThrough) {
  test::TestEditor t;
  t.start();
  // Only disk failures become reports; a different exception must reach the caller with diskError
  // still 0 and no beep.
  EXPECT_THROW(guarded(t.e, [] { throw std::runtime_error("not a disk"); }), std::runtime_error);
  EXPECT_EQ(t.e.st.diskError, 0);
  EXPECT_TRUE(t.tone.tones.empty());
}

// A keyboard that looks at the disk when the report waits for its key.
struct WatchingKeyboard : test::QueueKeyboard {
  std::function<void()> onWait;
  // The hook runs before the queued key is taken, so it sees the disk as it stands while the
  // report is waiting.
  RawKey waitFreshKey() override {
    onWait();
    return QueueKeyboard::waitFreshKey();
  }
};

TEST(Guarded, FilesOfTheOperationAreClosedBeforeTheReportWaits) {
  const test::InTempFolder here;
  {
    test::TestEditor t;  // its screen, tone, display and printer
    WatchingKeyboard keyboard;
    // Built by hand so that the report waits on the watching keyboard instead of the one inside t.
    Editor e{Platform{t.screen, keyboard, t.tone, t.display, t.printer}};
    initEditorState(e);
    buildTables(e);
    std::string seenWhileWaiting;
    keyboard.onWait = [&] {
      std::ifstream back("PART.TXT");
      std::getline(back, seenWhileWaiting);
    };
    keyboard.push('q', 0x10);
    // Nothing closes out explicitly: the failed open unwinds the lambda, destroying both files,
    // and the text must be readable by the time the hook runs.
    EXPECT_FALSE(guarded(e, [&] {
      TextOut out;
      out.create("PART.TXT");
      out.write("written before the failure");
      TextIn in;
      in.open("MISSING.TXT");  // no such file: DISK ERROR
    }));
    EXPECT_EQ(seenWhileWaiting, "written before the failure");
    EXPECT_EQ(e.st.messageText, "DISK ERROR");
    EXPECT_TRUE(keyboard.keys.empty());
  }
}

}  // namespace
}  // namespace kestra
