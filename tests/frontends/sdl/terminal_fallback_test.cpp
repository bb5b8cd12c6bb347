// Without a window the program runs on the terminal: it finds no adapter,
// prints its text screen with the refusal, rings the bell and ends after a key.
#include "frontends/sdl/terminal_fallback.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "app/control_loop.h"
#include "model/editor.h"
#include "printer/memory_printer.h"

namespace kestra {
namespace {

// Standard input from /dev/null while it lives, so no key is waited for.
class NoTerminalInput {
 public:
  NoTerminalInput() : saved_(dup(STDIN_FILENO)) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    close(null);
  }
  ~NoTerminalInput() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

TEST(TerminalFallback, ShowsTheRefusalRingsAndEndsAfterOneKey) {
  Screen screen;
  MemoryPrinter printer;
  TerminalFallback terminal(screen);
  Editor e(Platform{screen, terminal, terminal, terminal, printer});
  const NoTerminalInput noInput;
  testing::internal::CaptureStdout();
  EXPECT_THROW(runControlLoop(e), ProgramEnd);
  const std::string out = testing::internal::GetCapturedStdout();

  EXPECT_EQ(e.st.hasColorAdapter, 0);
  EXPECT_NE(out.find("KESTRA"), std::string::npos);
  EXPECT_NE(out.find("Version  1.0"), std::string::npos);
  EXPECT_NE(out.find("THIS PROGRAM REQUIRES THE COLOR/GRAPHICS MONITOR ADAPTER.\n"), std::string::npos);
  EXPECT_NE(out.find("Press any key to continue."), std::string::npos);
  EXPECT_NE(out.find('\a'), std::string::npos);  // the beep
  EXPECT_TRUE(printer.bytes.empty());
  // One terminal line per text row, without trailing spaces.
  auto rowOf = [&](const char* text) { return 1 + std::count(out.begin(), out.begin() + out.find(text), '\n'); };
  EXPECT_EQ(rowOf("KESTRA"), 10);
  EXPECT_EQ(rowOf("Press any key"), 25);
  EXPECT_EQ(out.find(" \n"), std::string::npos);
}

}  // namespace
}  // namespace kestra
