#include "platform/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <string>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;

TEST(FolderLock, OneHolderPerFolderUntilItLetsGo) {
  test::TempFolder folder, other;
  const std::string dir = folder.path().string();
  FolderLock first, second, elsewhere;
  std::string why;
  ASSERT_TRUE(first.take(dir, why));
  EXPECT_FALSE(second.take(dir, why));
  EXPECT_NE(why.find(fs::canonical(folder.path()).string()), std::string::npos) << why;
  EXPECT_NE(why.find("already working"), std::string::npos) << why;
  EXPECT_TRUE(elsewhere.take(other.path().string(), why));
  first.release();
  EXPECT_TRUE(second.take(dir, why));
}

// Anything but a regular file at the lock's name stops the start, so that
// no second editor can run beside one that holds the lock.
TEST(FolderLock, ALockFileThatIsNoRegularFileRefusesTheStart) {
  const std::pair<const char*, std::function<void(const fs::path&)>> planted[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"a dangling link", [](const fs::path& p) { fs::create_symlink("nowhere", p); }},
      {"a link to a file", [](const fs::path& p) {
         test::writeFileBytes(p.parent_path() / "elsewhere", "");
         fs::create_symlink("elsewhere", p);
       }},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const auto& [what, plant] : planted) {
    SCOPED_TRACE(what);
    test::TempFolder folder;
    const fs::path lock = folder.path() / kLockFileName;
    plant(lock);
    FolderLock first;
    std::string why;
    EXPECT_FALSE(first.take(folder.path().string(), why));
    EXPECT_NE(why.find(".kestra.lock"), std::string::npos) << why;
    EXPECT_NE(why.find(fs::canonical(folder.path()).string()), std::string::npos) << why;
    EXPECT_TRUE(first.notice().empty());
    EXPECT_FALSE(fs::exists(folder.path() / "nowhere"));
  }
}

TEST(FolderLock, KilledHolderLeavesNothingThatBlocks) {
  test::TempFolder folder;
  const std::string dir = folder.path().string();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FolderLock held;
    std::string why;
    const char answer = held.take(dir, why) ? 'y' : 'n';
    (void)!::write(ready[1], &answer, 1);
    ::pause();
    ::_exit(0);
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  FolderLock mine;
  std::string why;
  EXPECT_FALSE(mine.take(dir, why));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(mine.take(dir, why));
  ::close(ready[0]);
  ::close(ready[1]);
}

// Temporary files of a SAVE whose process died go at the next start or the
// next SAVE of that name; files of living processes and files of other
// forms (a person's) stay.
TEST(LeftoverTempFiles, OnlyThoseOfDeadRunsAreRemoved) {
  test::InTempFolder folder;
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string d = std::to_string(dead);
  const std::string alive = std::to_string(::getppid());
  const char* kept[] = {".CHART.KES.kestra-notes", "CHART.KES.kestra-1-abcdef", ".CHART.KES.kestra--abcdef",
                        ".CHART.KES.kestra-12-abc", "CHART.KES"};
  for (const char* name : kept) test::writeFileBytes(name, "a person's");
  test::writeFileBytes(".CHART.KES.kestra-" + alive + "-Ab12Cd", "a living run's");
  test::writeFileBytes(".CHART.KES.kestra-" + d + "-Ab12Cd", "partial");
  test::writeFileBytes(".OTHER.kestra-" + d + "-zzzzzz", "partial");
  fs::create_directory(".DIR.kestra-" + d + "-zzzzzz");

  removeLeftoverTempFiles("", "CHART.KES");
  EXPECT_FALSE(fs::exists(".CHART.KES.kestra-" + d + "-Ab12Cd"));
  EXPECT_TRUE(fs::exists(".OTHER.kestra-" + d + "-zzzzzz"));
  removeLeftoverTempFiles("");
  EXPECT_FALSE(fs::exists(".OTHER.kestra-" + d + "-zzzzzz"));
  EXPECT_TRUE(fs::exists(".DIR.kestra-" + d + "-zzzzzz"));
  EXPECT_TRUE(fs::exists(".CHART.KES.kestra-" + alive + "-Ab12Cd"));
  for (const char* name : kept) EXPECT_TRUE(fs::exists(name)) << name;

  // At the start of a run nothing of its own is in flight: a file under its
  // own PID (a PID used again; the browser's is always the same) goes too.
  const std::string own = ".CHART.KES.kestra-" + std::to_string(::getpid()) + "-Ab12Cd";
  test::writeFileBytes(own, "partial");
  removeLeftoverTempFiles("");
  EXPECT_TRUE(fs::exists(own)) << "a file this run may be writing";
  removeLeftoverTempFilesAtStart("");
  EXPECT_FALSE(fs::exists(own));
  EXPECT_TRUE(fs::exists(".CHART.KES.kestra-" + alive + "-Ab12Cd"));
  for (const char* name : kept) EXPECT_TRUE(fs::exists(name)) << name;

  // A SAVE of the name clears its leftovers too.
  test::writeFileBytes(".CHART.KES.kestra-" + d + "-Ab12Cd", "partial");
  ReplacingTextOut out;
  out.create("CHART.KES");
  out.write("new");
  out.commit();
  EXPECT_FALSE(fs::exists(".CHART.KES.kestra-" + d + "-Ab12Cd"));
  EXPECT_EQ(test::fileBytes("CHART.KES"), "new");
}

}  // namespace
}  // namespace kestra
