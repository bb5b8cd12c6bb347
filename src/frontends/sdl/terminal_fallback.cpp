/*
 * Each blocking read prints the text cells to stdout as UTF-8 and then reports Enter, whatever was
 * typed and even when stdin is not a terminal.
 */
#include "frontends/sdl/terminal_fallback.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace kestra {

void TerminalFallback::showTextScreen() {
  std::string out;
  for (int r = 0; r < kTextRows; ++r) {
    std::string line;
    for (int c = 0; c < kTextCols; ++c) {
      const uint8_t ch = screen_.textCells[static_cast<size_t>(r)][static_cast<size_t>(c)];
      // Codes below 32 become spaces, so cells holding 0 are trimmed as blanks at the row's end.
      appendUtf8(line, ch < 32 ? ' ' : cp437ToUnicode(ch));
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    out += '\n';
  }
  while (out.size() > 1 && out[out.size() - 1] == '\n' && out[out.size() - 2] == '\n') out.pop_back();
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
}

RawKey TerminalFallback::readKey() {
  showTextScreen();
  if (isatty(STDIN_FILENO)) {
    termios saved{};
    const bool raw = tcgetattr(STDIN_FILENO, &saved) == 0;
    if (raw) {
      termios t = saved;
      // Without ICANON and ECHO a single key press ends the read, with no Enter needed, and is not
      // echoed; the saved settings go back right after.
      t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
      t.c_cc[VMIN] = 1;
      t.c_cc[VTIME] = 0;
      tcsetattr(STDIN_FILENO, TCSANOW, &t);
    }
    char c = 0;
    const ssize_t got = read(STDIN_FILENO, &c, 1);
    if (raw) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    (void)got;
  }
  std::fputc('\n', stdout);
  return RawKey{kCharEnter, kScanEnter};
}

void TerminalFallback::tone(int, int) {
  std::fputc('\a', stdout);
  std::fflush(stdout);
}

}  // namespace kestra
