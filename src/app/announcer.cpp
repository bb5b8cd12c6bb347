#include "app/announcer.h"

#include "model/model.h"
#include "platform/files.h"
#include "store/page_store.h"

namespace kestra {
namespace {

// The words of a screen line: runs of blanks as one, none at the ends.
std::string trimmed(std::string_view s) {
  std::string out;
  for (const char c : s) {
    if (c == ' ' || c == 0) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Between commands the message line shows the hotkey line ("Alt" and the
// letter strip) and the prompt line the status line ("Page 1 of 2 Menu # 1").
constexpr std::string_view kHotkeyLine = "Alt";
bool isStatusLine(const std::string& s) { return s.rfind("Page ", 0) == 0 && s.find(" Menu # ") != std::string::npos; }

// The left panel's lines take columns 2..32; the grid starts further right.
std::string panelLine(const Screen& s, int row) { return trimmed(s.textAt(row, 2, 31)); }

// The workspace's frame: the panels' facing edges and the grid's right edge.
bool workspaceShown(const Screen& s) { return s.pixel(251, 100) && s.pixel(268, 100) && s.pixel(633, 100); }

std::string screenText(const Screen& s) {
  std::string out;
  for (int row = 1; row <= kTextRows; ++row) {
    const std::string line = trimmed(s.textAt(row, 1, kTextCols));
    if (line.empty()) continue;
    if (!out.empty()) out += ' ';
    out += line;
  }
  return out;
}

}  // namespace

ScreenView screenViewOf(const Editor& e) {
  ScreenView v;
  v.workspace = workspaceShown(e.scr);
  if (!v.workspace) {
    v.screenText = screenText(e.scr);
    return v;
  }
  v.page = e.st.currentPage;
  v.row = e.st.cursorRow;
  v.col = e.st.cursorCol;
  v.message = panelLine(e.scr, kMessageRow);
  v.prompt = panelLine(e.scr, kPromptRow);
  if (v.message == kHotkeyLine) v.message.clear();
  // While a prompt is answered the text cursor stands in its answer.
  v.line = e.st.textCol > 0 && (v.prompt.empty() || isStatusLine(v.prompt)) ? e.st.currentField : 0;
  v.cell = documentPage(e.page).cell(v.row, v.col);
  return v;
}

void Announcer::readChart(const Editor& e) {
  const int count = e.st.pageCount;
  if (count != readCount_ || e.st.currentPage != readPage_ || e.st.messageText != readMessage_) {
    // The other pages from their files; one that cannot be read is empty.
    chart_.pages.assign(static_cast<size_t>(count), DocumentPage{});
    for (int p = 1; p <= count; ++p) {
      if (p == e.st.currentPage) continue;
      try {
        chart_.page(p) = readStoredPage(e, p);
      } catch (const DiskFailure&) {
      }
    }
    readCount_ = count;
    readPage_ = e.st.currentPage;
    readMessage_ = e.st.messageText;
    graphCurrent_ = false;
  }
  DocumentPage working = documentPage(e.page);
  if (!(working == chart_.page(e.st.currentPage))) {
    chart_.page(e.st.currentPage) = std::move(working);
    graphCurrent_ = false;
  }
}

const FlowGraph& Announcer::graph() {
  if (!graphCurrent_) {
    graph_ = buildFlowGraph(chart_);
    graphCurrent_ = true;
  }
  return graph_;
}

std::string Announcer::next(const Editor& e) {
  ScreenView now = screenViewOf(e);
  if (last_ && *last_ == now) return {};
  std::string said;
  if (now.workspace && e.st.currentPage >= 1 && e.st.currentPage <= e.st.pageCount) {
    readChart(e);
    said = announcement(last_ ? &*last_ : nullptr, now, chart_, [this]() -> const FlowGraph& { return graph(); });
  } else {
    said = announcement(last_ ? &*last_ : nullptr, now, ChartDocument{}, [this]() -> const FlowGraph& { return graph_; });
  }
  last_ = std::move(now);
  return said;
}

std::string Announcer::pageText() {
  if (readPage_ < 1 || readPage_ > chart_.pageCount()) return {};
  return pageOutline(chart_, graph(), readPage_);
}

}  // namespace kestra
