/*
 * Turns the byte stream into dots with a state machine that keeps its place between calls, so a
 * command may be split across feeds at any byte. command() decides how many argument bytes to
 * collect, arguments() acts once they are in, and remaining_ then counts down the data to draw or
 * skip before the state returns to Text. Dots land on sheets allocated on first use, addressed by
 * x_ and by y_, a row counted from the top of the first page. finish() belongs after the last byte
 * and before warnings() is read, because it reports a command cut short.
 */
#include "printer/dot_matrix.h"

#include <algorithm>
#include <cstring>

#include "platform/bit_transpose.h"
#include "platform/printer_codes.h"

namespace kestra {
namespace {

// Bounds the distinct messages kept, as warn() searches them one by one; repeats of a kept message
// still count.
constexpr size_t kMaxWarnings = 40;

std::string commandName(uint8_t c) {
  if (c > 32 && c < 127) return std::string("ESC \"") + static_cast<char>(c) + "\"";
  return "ESC " + std::to_string(c);
}

// Number of argument bytes of the ESC/P commands that are skipped whole;
// -1 for a command this printer does not know.
int fixedArguments(uint8_t c) {
  switch (c) {
    case '0': case '1': case '2': case '4': case '5': case '6': case '7': case '8': case '9':
    case '<': case '=': case '>': case '#': case 'E': case 'F': case 'G': case 'H': case 'M':
    case 'O': case 'P': case 'T': case 'g': case 14: case 15:
      return 0;
    case '3': case 'J': case 'j': case '-': case 'W': case 'x': case 'l': case 'Q': case 'N':
    case 'S': case 'U': case 't': case 'R': case 'k': case 'a': case 'p': case '!': case 'q':
    case 'w': case 'r': case 'I': case 'i': case 's': case '/': case '%': case ' ': case 'm':
      return 1;
    case '$': case '\\': case '?': case 'e': case 'f': case 'c':
      return 2;
    case ':': case 'X':
      return 3;
    default:
      return -1;
  }
}

// Bytes per column of ESC "*" in graphics mode m.
int bytesPerColumn(uint8_t m) {
  switch (m) {
    case 32: case 33: case 38: case 39: case 40: return 3;
    case 71: case 72: case 73: return 6;
    default: return 1;
  }
}

}  // namespace

DotMatrixPrinter::DotMatrixPrinter() = default;

void DotMatrixPrinter::feed(const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n;) {
    if (state_ == State::Columns) {
      // Takes no more than the command still owes: with remaining_ at 5 and 8 bytes left, 5 are
      // drawn and the other 3 go back to the parser.
      const size_t run = static_cast<size_t>(std::min<int64_t>(remaining_, static_cast<int64_t>(n - i)));
      columns(bytes + i, run);
      i += run;
      remaining_ -= static_cast<int64_t>(run);
      if (remaining_ == 0) state_ = State::Text;
      continue;
    }
    feed(bytes[i++]);
  }
}

void DotMatrixPrinter::feed(uint8_t byte) {
  switch (state_) {
    case State::Text:
      switch (byte) {
        case kPrinterEsc: state_ = State::Command; break;
        case kPrinterCr: x_ = 0; break;
        case kPrinterLf: lineFeed(lineSpacing_); break;
        // Feeds to the top of the next sheet: 692 rows from row 100. At the very top of a sheet it
        // feeds all 792, which leaves a blank page.
        case kPrinterFf: lineFeed(static_cast<int>(kPaperRows - y_ % kPaperRows)); break;
        case 0: break;
        default:
          if (byte < 32 || byte == 127)
            warn("control code " + std::to_string(byte) + " is not supported; ignored");
          else
            warn("text characters are not printed; ignored");
      }
      return;
    case State::Command:
      command(byte);
      return;
    case State::Arguments:
      // args_ has four slots and expect() asks for at most three, so the index stays in range.
      args_[argCount_++] = byte;
      if (argCount_ == argsNeeded_) arguments();
      return;
    case State::Columns:
      column(byte);
      if (--remaining_ == 0) state_ = State::Text;
      return;
    case State::Skip:
      if (--remaining_ == 0) state_ = State::Text;
      return;
    case State::SkipToNul:
      if (byte == 0 || --remaining_ == 0) state_ = State::Text;
      return;
  }
}

void DotMatrixPrinter::command(uint8_t c) {
  command_ = c;
  argCount_ = 0;
  // Text is the default, so a command without arguments is finished here; expect() and the tab
  // stop case override it.
  state_ = State::Text;
  auto expect = [&](int n, Pending p) {
    argsNeeded_ = n;
    pending_ = p;
    state_ = State::Arguments;
  };
  switch (c) {
    case kPrinterReset: reset(); return;
    case kPrinterLineSpacing: expect(1, Pending::LineSpacing); return;
    case kPrinterBitImage: expect(2, Pending::BitImage); return;
    case 'K': case 'Y': case 'Z':
      warn(commandName(c) + " (a bit-image mode other than 120 dpi) is not supported; skipped with its data");
      expect(2, Pending::SkipCount);
      return;
    case '*':
      warn(commandName(c) + " (selectable bit-image mode) is not supported; skipped with its data");
      expect(3, Pending::SkipCount);
      return;
    case '^':
      warn(commandName(c) + " (9-pin bit image) is not supported; skipped with its data");
      expect(3, Pending::SkipCountWide);
      return;
    case '(':
      warn(commandName(c) + " (extended command) is not supported; skipped with its data");
      expect(3, Pending::SkipExtended);
      return;
    case 'C':
      warn(commandName(c) + " (page length) is not supported; skipped with its arguments");
      expect(1, Pending::SkipEscCExtra);
      return;
    case 'B': case 'D': case 'b':
      warn(commandName(c) + " (tab stops) is not supported; skipped with its arguments");
      state_ = State::SkipToNul;
      remaining_ = 40;  // at most 32 stops and a channel byte before the NUL
      return;
    default:
      break;
  }
  const int n = fixedArguments(c);
  if (n < 0) {
    warn("unknown command " + commandName(c) + "; skipped ESC and that byte");
    return;
  }
  warn(commandName(c) + " is not supported; skipped with its arguments");
  // Zero must not reach expect(): argCount_ would already be 1 at the first comparison, never
  // match, and run past args_.
  if (n > 0) expect(n, Pending::None);
}

void DotMatrixPrinter::arguments() {
  state_ = State::Text;
  // The last two arguments of the commands with data give its length.
  const int64_t count = argsNeeded_ >= 2 ? args_[argsNeeded_ - 2] + 256 * int64_t{args_[argsNeeded_ - 1]} : 0;
  // The low byte comes first: arguments 192 and 3 give 192 + 256 * 3 = 960 columns, a full line.
  // With three arguments, args_[0] is left out of the count.
  switch (pending_) {
    case Pending::LineSpacing:
      // Zero is accepted; LF then only returns the head to column 0.
      lineSpacing_ = args_[0];
      return;
    case Pending::BitImage:
      remaining_ = count;
      // An empty image stays in Text, since the single-byte feed() would take a byte that is not
      // data and count down past zero.
      if (remaining_ > 0) state_ = State::Columns;
      return;
    case Pending::SkipCount:
      // The count is in columns, not bytes: 100 columns in mode 33 skip 300 bytes.
      remaining_ = command_ == '*' ? count * bytesPerColumn(args_[0]) : count;
      break;
    case Pending::SkipCountWide:
      remaining_ = 2 * count;
      break;
    case Pending::SkipExtended:
      remaining_ = count;
      break;
    case Pending::SkipEscCExtra:
      remaining_ = args_[0] == 0 ? 1 : 0;  // ESC "C" 0 n gives the length in inches
      break;
    case Pending::None:
      return;
  }
  if (remaining_ > 0) state_ = State::Skip;
}

// The paper does not move and printed dots stay; y_ is left alone.
void DotMatrixPrinter::reset() {
  lineSpacing_ = 12;
  x_ = 0;
}

void DotMatrixPrinter::column(uint8_t bits) {
  // x_ stops at 960 while the data bytes are still consumed, so the parser keeps in step. clipped_
  // is not cleared by a line feed or reset, so the warning comes once per printer.
  if (x_ >= kPrinterDots) {
    if (bits != 0 && !clipped_) {
      clipped_ = true;
      warn("bit-image dots beyond the right margin (960 dots) are dropped");
    }
    return;
  }
  if (bits != 0) {
    // Bit 7 goes to row y_ and bit 0 to y_ + 7. setDot() finds the sheet for each dot, so a head
    // at row 788 puts four rows on this sheet and four on the next.
    for (int r = 0; r < 8; ++r)
      if (bits & (0x80 >> r)) setDot(x_, y_ + r);
  }
  ++x_;
}

// A run of column bytes, as column() would take them one by one: eight
// columns at a time turned into row bytes where the head's eight rows lie
// on one sheet and the run starts on a byte of the sheet's rows.
void DotMatrixPrinter::columns(const uint8_t* bits, size_t n) {
  const int64_t sheet = y_ / kPaperRows;
  const int64_t top = y_ % kPaperRows;
  // The fast path needs all eight rows on one sheet: top 784 still fits, 785 does not. Past the
  // last page, column() leads to setDot(), which drops the dots with a warning.
  if (sheet >= kMaxPrinterPages || top + 8 > kPaperRows) {
    for (size_t i = 0; i < n; ++i) column(bits[i]);
    return;
  }
  // Fetched late so that a run of blank columns neither allocates a sheet nor raises
  // highestSheet_, which would add a page.
  uint8_t* rows = nullptr;  // the sheet's row `top`, once a dot lands on it
  auto sheetRows = [&] {
    if (!rows) rows = sheetRow(static_cast<size_t>(sheet), top);
    return rows;
  };
  size_t i = 0;
  // Single columns up to a byte boundary, then eight at a time, then the rest.
  for (; i < n && x_ < kPrinterDots && x_ % 8 != 0; ++i) column(bits[i]);
  // x_ is a multiple of 8 here, or the loop does not start.
  for (; i + 8 <= n && x_ + 8 <= kPrinterDots; i += 8, x_ += 8) {
    uint64_t block = 0;
    for (int c = 0; c < 8; ++c) block = block << 8 | bits[i + static_cast<size_t>(c)];
    if (block == 0) continue;
    // Before this each byte is a column, the first in the top byte; afterwards each is a row, the
    // upper one on top. Eight columns of 0x80 become 0xFF in the first row and zeros below.
    block = transpose8x8(block);
    uint8_t* at = sheetRows() + x_ / 8;
    // OR keeps the dots of an earlier pass over the same line after a CR.
    for (int r = 0; r < 8; ++r) at[r * kPrinterRowBytes] |= static_cast<uint8_t>(block >> (56 - 8 * r));
  }
  // Also takes whatever lies beyond the right margin, where column() drops it and warns.
  for (; i < n; ++i) column(bits[i]);
}

void DotMatrixPrinter::lineFeed(int rows) {
  x_ = 0;
  // The clamp to kMaxRow is what makes paperOut() true and keeps y_ from growing with an endless
  // stream.
  y_ = std::min(y_ + rows, kMaxRow);
}

void DotMatrixPrinter::setDot(int x, int64_t row) {
  const int64_t sheet = row / kPaperRows;
  if (sheet >= kMaxPrinterPages) {
    warn("the stream is longer than " + std::to_string(kMaxPrinterPages) + " pages; the rest is dropped");
    return;
  }
  sheetRow(static_cast<size_t>(sheet), row % kPaperRows)[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
}

// Callers check sheet against kMaxPrinterPages first. Sheets passed over stay empty vectors, which
// pages() turns into blank pages.
uint8_t* DotMatrixPrinter::sheetRow(size_t sheet, int64_t y) {
  if (sheets_.size() <= sheet) sheets_.resize(sheet + 1);
  if (sheets_[sheet].empty()) sheets_[sheet].assign(static_cast<size_t>(kPrinterRowBytes * kPaperRows), 0);
  highestSheet_ = std::max(highestSheet_, static_cast<int>(sheet));
  return sheets_[sheet].data() + y * kPrinterRowBytes;
}

// Dots already drawn by an incomplete image stay. The state ends in Text, so a second call reports
// nothing.
void DotMatrixPrinter::finish() {
  switch (state_) {
    case State::Text:
      return;
    case State::Command:
      warn("the stream ends with ESC; ignored");
      break;
    case State::Arguments:
      warn("the stream ends inside " + commandName(command_) + " before its arguments; ignored");
      break;
    case State::Columns:
      warn("the stream ends inside " + commandName(command_) + ", " + std::to_string(remaining_) +
           " column bytes short");
      break;
    case State::Skip:
    case State::SkipToNul:
      warn("the stream ends inside " + commandName(command_));
      break;
  }
  state_ = State::Text;
}

std::vector<PrintedPage> DotMatrixPrinter::pages() const {
  // Rounds up: row 0 gives no page, 1 to 792 give one, 793 gives two. highestSheet_ covers dots
  // printed below y_, such as an image with no line feed after it.
  const int64_t reached = (y_ + kPaperRows - 1) / kPaperRows;
  const int count = static_cast<int>(std::min<int64_t>(std::max<int64_t>(highestSheet_ + 1, reached), kMaxPrinterPages));
  std::vector<PrintedPage> out(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    PrintedPage& page = out[static_cast<size_t>(i)];
    const bool printed = static_cast<size_t>(i) < sheets_.size() && !sheets_[static_cast<size_t>(i)].empty();
    if (!printed) {
      page.bits.assign(static_cast<size_t>(kPrinterRowBytes * kPictureRows), 0);
      continue;
    }
    const auto& sheet = sheets_[static_cast<size_t>(i)];
    const auto tail = sheet.begin() + kPrinterRowBytes * kPictureRows;
    // The tail is rows 768 to 791; one dot there makes the page full height, so nothing printed is
    // cut off.
    page.height = std::any_of(tail, sheet.end(), [](uint8_t b) { return b != 0; }) ? kPaperRows : kPictureRows;
    page.bits.assign(sheet.begin(), sheet.begin() + kPrinterRowBytes * page.height);
  }
  return out;
}

void DotMatrixPrinter::warn(const std::string& message) {
  for (auto& [text, count] : warnings_)
    if (text == message) {
      ++count;
      return;
    }
  if (warnings_.size() < kMaxWarnings)
    warnings_.emplace_back(message, 1);
  else
    moreWarnings_ = true;
}

std::vector<std::string> DotMatrixPrinter::warnings() const {
  std::vector<std::string> out;
  for (const auto& [text, count] : warnings_)
    out.push_back(count == 1 ? text : text + " (" + std::to_string(count) + " times)");
  if (moreWarnings_) out.push_back("further warnings omitted");
  return out;
}

}  // namespace kestra
