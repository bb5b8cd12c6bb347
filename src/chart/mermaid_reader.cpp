/*
 * Turns Mermaid flowchart text into a TextGraph of nodes, edges, groups, free texts and warnings.
 * A single cursor moves over the text: byte order mark, front matter and header first, then one
 * statement at a time, each a keyword or a chain of nodes and links. Front matter that does not
 * end, an empty text or a wrong header throws GraphTextError, while a statement that does not read
 * is undone and reported as a warning. Links to subgraphs are removed last, when the ids of the
 * subgraphs are known. Label text goes through labelLines, which splits lines and decodes
 * entities.
 */
#include "chart/mermaid_reader.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/cp437.h"

namespace kestra {
namespace {

// The carriage return counts as blank, so text with CRLF line ends reads like text with LF. The
// newline is left out because it ends a statement.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isIdChar(char c) {
  // Bytes from 0x80 up belong to UTF-8 sequences, so ids in other scripts stay whole without being
  // decoded.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

std::string lowered(std::string_view s) {
  std::string out(s);
  // Only ASCII letters change; UTF-8 bytes pass through untouched and the result does not depend
  // on the locale.
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return out;
}

std::string trimmed(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1));
}

// The character an entity name or number stands for ("quot", "35", "#x41").
std::optional<uint32_t> entity(std::string_view name) {
  // The transparent comparator std::less<> lets find take the string_view without building a
  // string first.
  static const std::map<std::string, uint32_t, std::less<>> kNamed = {
      {"quot", '"'}, {"amp", '&'},  {"lt", '<'},   {"gt", '>'},   {"apos", '\''},
      {"nbsp", ' '}, {"num", '#'}, {"semi", ';'}, {"colon", ':'}, {"excl", '!'}};
  if (const auto it = kNamed.find(name); it != kNamed.end()) return it->second;
  if (name.size() > 1 && (name[0] == 'x' || name[0] == 'X')) {
    char* end = nullptr;
    const std::string digits(name.substr(1));
    const unsigned long v = std::strtoul(digits.c_str(), &end, 16);
    // The end pointer must reach the terminator, so "x41" gives 65 while "x4G" is refused. Zero
    // and values from 0x10000 up are refused here and in the decimal form below.
    if (*end == '\0' && v > 0 && v < 0x10000) return static_cast<uint32_t>(v);
    return std::nullopt;
  }
  // Digits only and at most six of them, which keeps the value far inside the range of strtoul
  // before the check against 0x10000.
  if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos || name.size() > 6)
    return std::nullopt;
  const unsigned long v = std::strtoul(std::string(name).c_str(), nullptr, 10);
  if (v > 0 && v < 0x10000) return static_cast<uint32_t>(v);
  return std::nullopt;
}

struct ShapeName {
  const char* name;
  NodeShape shape;
};

// The array size must equal the number of rows: a size too large would leave rows with a null
// name, which shapeNamed would then compare with a string. Names are in lower case because
// shapeNamed lowers its argument first.
constexpr std::array<ShapeName, 45> kShapeNames = {{
    {"rect", NodeShape::Rectangle},
    {"rectangle", NodeShape::Rectangle},
    {"proc", NodeShape::Rectangle},
    {"process", NodeShape::Rectangle},
    {"rounded", NodeShape::Rectangle},
    {"event", NodeShape::Rectangle},
    {"stadium", NodeShape::Stadium},
    {"pill", NodeShape::Stadium},
    {"terminal", NodeShape::Stadium},
    {"fr-rect", NodeShape::Subroutine},
    {"subproc", NodeShape::Subroutine},
    {"subprocess", NodeShape::Subroutine},
    {"subroutine", NodeShape::Subroutine},
    {"framed-rectangle", NodeShape::Subroutine},
    {"circle", NodeShape::Circle},
    {"circ", NodeShape::Circle},
    {"dbl-circ", NodeShape::Circle},
    {"double-circle", NodeShape::Circle},
    {"diam", NodeShape::Diamond},
    {"diamond", NodeShape::Diamond},
    {"decision", NodeShape::Diamond},
    {"question", NodeShape::Diamond},
    {"hex", NodeShape::Hexagon},
    {"hexagon", NodeShape::Hexagon},
    {"prepare", NodeShape::Hexagon},
    {"lean-r", NodeShape::Parallelogram},
    {"lean-right", NodeShape::Parallelogram},
    {"in-out", NodeShape::Parallelogram},
    {"lean-l", NodeShape::Parallelogram},
    {"lean-left", NodeShape::Parallelogram},
    {"out-in", NodeShape::Parallelogram},
    {"sl-rect", NodeShape::SlopedRectangle},
    {"manual-input", NodeShape::SlopedRectangle},
    {"sloped-rectangle", NodeShape::SlopedRectangle},
    {"curv-trap", NodeShape::CurvedTrapezoid},
    {"curved-trapezoid", NodeShape::CurvedTrapezoid},
    {"display", NodeShape::CurvedTrapezoid},
    {"doc", NodeShape::Document},
    {"document", NodeShape::Document},
    {"div-rect", NodeShape::DividedRectangle},
    {"div-proc", NodeShape::DividedRectangle},
    {"divided-process", NodeShape::DividedRectangle},
    {"divided-rectangle", NodeShape::DividedRectangle},
    {"brace", NodeShape::Brace},
    {"comment", NodeShape::Brace},
}};

std::optional<NodeShape> shapeNamed(std::string_view name) {
  const std::string n = lowered(name);
  if (n == "brace-l" || n == "brace-r" || n == "braces") return NodeShape::Brace;
  for (const ShapeName& s : kShapeNames)
    if (n == s.name) return s.shape;
  return std::nullopt;
}

// The bracket forms, longest opener first; shape empty for a form the chart
// has no symbol for.
struct Bracket {
  // Two rows may share an opener, as "[/" does; the closer found in the text then decides which
  // row applies.
  const char* open;
  const char* close;
  std::optional<NodeShape> shape;
  const char* name;
};

// Order matters because opener() takes the first row that matches: with "(" ahead of "((", the
// text "A((x))" would read as a rounded rectangle whose label starts with a bracket. The array
// size must match the rows here too, since a spare row would hold null pointers.
const std::array<Bracket, 14> kBrackets = {{
    {"(((", ")))", NodeShape::Circle, "double circle"},
    {"((", "))", NodeShape::Circle, "circle"},
    {"([", "])", NodeShape::Stadium, "stadium"},
    {"[[", "]]", NodeShape::Subroutine, "subroutine"},
    {"[(", ")]", std::nullopt, "cylinder"},
    {"[/", "/]", NodeShape::Parallelogram, "parallelogram"},
    {"[/", "\\]", std::nullopt, "trapezoid"},
    {"[\\", "\\]", NodeShape::Parallelogram, "parallelogram"},
    {"[\\", "/]", std::nullopt, "trapezoid"},
    {"{{", "}}", NodeShape::Hexagon, "hexagon"},
    {"(", ")", NodeShape::Rectangle, "rounded rectangle"},
    {"[", "]", NodeShape::Rectangle, "rectangle"},
    {"{", "}", NodeShape::Diamond, "diamond"},
    {">", "]", std::nullopt, "asymmetric shape"},
}};

// Recursive descent over one text, where a method that reads something leaves the cursor behind
// it. The parts of a statement report failure through false, -1 or an empty optional, and chain()
// alone turns that into skipStatement(). The view is not a copy, so the text must outlive the
// Reader.
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  // Good for one call, since the graph is moved out at the end. Each statement() call consumes at
  // least one character unless the text is at its end, so the loop finishes.
  TextGraph read() {
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
    skipFrontMatter();
    readHeader();
    while (!atEnd()) statement();
    dropSubgraphReferences();
    return std::move(g_);
  }

 private:
  bool atEnd() const { return at_ >= s_.size(); }
  // Gives a null character past the end, so lookahead needs no bounds check and loops that test
  // for certain characters stop there by themselves.
  char peek(size_t k = 0) const { return at_ + k < s_.size() ? s_[at_ + k] : '\0'; }
  bool startsWith(std::string_view w) const { return s_.substr(at_, w.size()) == w; }
  // Forward movement goes through here so that line_ keeps step with at_, and it stops at the end
  // of the text. That keeps at_ within the size, which startsWith() needs because substr throws
  // beyond it.
  void advance(size_t n = 1) {
    for (size_t i = 0; i < n && !atEnd(); ++i, ++at_)
      if (s_[at_] == '\n') ++line_;
  }
  void skipBlanks() {
    while (!atEnd() && isBlank(peek())) advance();
  }
  // A comment mark ends a statement as a newline or semicolon does. Quoted strings do not ask this
  // function, so a semicolon inside a quoted label is plain text.
  bool atStatementEnd() const { return atEnd() || peek() == '\n' || peek() == ';' || startsWith("%%"); }
  void skipToLineEnd() {
    while (!atEnd() && peek() != '\n') advance();
  }
  void warn(int line, const std::string& text) { g_.warnings.push_back("line " + std::to_string(line) + ": " + text); }
  std::string restOfLine() {
    const size_t from = at_;
    skipToLineEnd();
    return trimmed(s_.substr(from, at_ - from));
  }

  // A YAML block between --- lines before the header holds settings only.
  void skipFrontMatter() {
    // Looks ahead with its own index, so the cursor stays put when there is no front matter.
    size_t p = at_;
    while (p < s_.size() && (isBlank(s_[p]) || s_[p] == '\n')) ++p;
    if (s_.substr(p, 3) != "---") return;
    advance(p - at_);
    const int first = line_;
    skipToLineEnd();
    for (;;) {
      // Without a closing mark the whole text would be taken for settings, so this is an error and
      // not a warning. It names the line where the block began, which is why that line was saved.
      if (atEnd()) throw GraphTextError{"line " + std::to_string(first) + ": the front matter that starts here does not end"};
      advance();
      skipBlanks();
      if (startsWith("---")) {
        skipToLineEnd();
        warn(first, "front matter skipped");
        return;
      }
      skipToLineEnd();
    }
  }

  void skipBlankLinesAndComments() {
    for (;;) {
      skipBlanks();
      if (startsWith("%%"))
        skipToLineEnd();
      else if (peek() == '\n' || peek() == ';')
        advance();
      else
        return;
    }
  }

  // Takes hyphens anywhere, as "flowchart-elk" needs, so on "A-->B" it returns "A--". Node ids are
  // therefore read with nodeId(), which stops before a link.
  std::string word() {
    const size_t from = at_;
    while (!atEnd() && (isIdChar(peek()) || peek() == '-')) advance();
    return std::string(s_.substr(from, at_ - from));
  }

  void readHeader() {
    skipBlankLinesAndComments();
    const int line = line_;
    if (atEnd()) throw GraphTextError{"line " + std::to_string(line) + ": the text is empty, not a Mermaid flowchart"};
    const size_t start0 = at_;
    const std::string kind = word();
    if (kind != "flowchart" && kind != "graph" && kind != "flowchart-elk") {
      // Goes back to the start so that the message quotes the line from its first word, cut to 40
      // bytes.
      at_ = start0;
      std::string start = restOfLine();
      if (start.size() > 40) start = start.substr(0, 40) + "...";
      throw GraphTextError{"line " + std::to_string(line) + ": not a Mermaid flowchart (it starts with \"" + start +
                           "\"; flowchart or graph expected)"};
    }
    skipBlanks();
    // The direction may be missing. It is checked for the warning but not stored, so it has no
    // effect on the graph.
    const std::string direction = word();
    if (!direction.empty() && direction != "TD" && direction != "TB" && direction != "BT" && direction != "LR" &&
        direction != "RL")
      warn(line, "unknown direction " + direction + " skipped");
  }

  // Reads one word to look for a keyword and rewinds to let chain() read the statement from its
  // start when there is none. The cursor is at something other than a separator after the first
  // call, or at the end of the text.
  void statement() {
    skipBlankLinesAndComments();
    if (atEnd()) return;
    const int line = line_;
    const size_t from = at_;
    const std::string w = word();
    skipBlanks();
    if (w == "subgraph") return subgraph();
    // The word closes a subgraph only when it stands alone; in "end --> B" it falls through and
    // becomes a node id.
    if (w == "end" && atStatementEnd()) {
      if (groupStack_.empty())
        warn(line, "end without a subgraph skipped");
      else
        groupStack_.pop_back();
      return;
    }
    if (w == "direction") return skipToLineEnd();
    if (w == "accTitle" || w == "accDescr") return skipAccessibility();
    if (w == "classDef" || w == "class" || w == "style" || w == "linkStyle" || w == "click") {
      skipToLineEnd();
      return warn(line, w + " skipped: a chart has no styles, classes or links");
    }
    at_ = from;
    line_ = line;
    chain(line);
  }

  // accTitle and accDescr are words about the chart, not part of it; the
  // free texts of a chart this program described are kept from them.
  void skipAccessibility() {
    skipBlanks();
    // The braced form may run over several lines and is searched for free texts; the form on one
    // line is just passed over.
    if (peek() == '{') {
      const size_t from = at_ + 1;
      while (!atEnd() && peek() != '}') advance();
      readFreeTexts(s_.substr(from, at_ - from));
      advance();
    }
    skipToLineEnd();
  }

  // "## Page 2", then "Text at row 1, column 1: 'TEXT'" and the numbered
  // lines of the symbols in the flow.
  void readFreeTexts(std::string_view block) {
    int page = 1;
    size_t at = 0;
    while (at < block.size()) {
      size_t end = block.find('\n', at);
      if (end == std::string_view::npos) end = block.size();
      const std::string line = trimmed(block.substr(at, end - at));
      at = end + 1;
      int p = 0, r = 0, c = 0, used = 0;
      // %n stores how many characters matched and is not counted in the result of sscanf.
      // Comparing it with the length refuses a heading with anything after the number.
      if (std::sscanf(line.c_str(), "## Page %d%n", &p, &used) == 1 && used == static_cast<int>(line.size())) {
        page = p;
      } else if (std::sscanf(line.c_str(), "Text at row %d, column %d: '%n", &r, &c, &used) == 2 && used > 0 &&
                 line.size() > static_cast<size_t>(used) && line.back() == '\'') {
        g_.freeTexts.push_back({page, r, c, line.substr(static_cast<size_t>(used), line.size() - used - 1)});
      } else if (int n = 0; std::sscanf(line.c_str(), "%d. Row %d, column %d: %n", &n, &r, &c, &used) == 3 && used > 0) {
        // "3. Row 5, column 2: End terminal 'DONE'": the kind before the text.
        std::string kind = line.substr(static_cast<size_t>(used));
        if (const size_t quote = kind.find(" '"); quote != std::string::npos) kind.resize(quote);
        g_.kinds.push_back({page, r, c, kind});
      }
    }
  }

  // Reads either an id with a bracketed title or a plain title, in which case the first word
  // serves as the id as well. A group is added even when both are empty, so that the matching end
  // has something to close.
  void subgraph() {
    std::string title;
    const size_t from = at_;
    const std::string id = word();
    skipBlanks();
    if (!id.empty() && (peek() == '[' || peek() == '(' || peek() == '{')) {
      const char close = peek() == '[' ? ']' : peek() == '(' ? ')' : '}';
      advance();
      const size_t start = at_;
      while (!atEnd() && peek() != close && peek() != '\n') advance();
      title = trimmed(s_.substr(start, at_ - start));
      if (peek() == close) advance();
    } else {
      at_ = from;
      title = restOfLine();
    }
    if (title.size() >= 2 && title.front() == '"' && title.back() == '"') title = title.substr(1, title.size() - 2);
    if (title.empty()) title = id;
    if (!id.empty()) subgraphIds_.push_back(id);
    skipToLineEnd();
    // The stack holds indexes into the groups, which are only appended to, so the numbers in nodes
    // stay valid after the subgraph closes.
    groupStack_.push_back(static_cast<int>(g_.groups.size()));
    g_.groups.push_back(title);
  }

  // A statement of nodes and links: A --> B & C -- text --> D.
  void chain(int line) {
    nodesBefore_ = g_.nodes.size();
    statementStart_ = at_;
    std::vector<TextEdge> edges;  // kept only when the whole statement reads
    std::vector<int> left;
    if (!group(line, left)) return skipStatement(line);
    for (;;) {
      skipBlanks();
      if (atStatementEnd()) break;
      TextEdge e;
      if (!link(line, e)) return skipStatement(line);
      skipBlanks();
      std::vector<int> right;
      if (!group(line, right)) return skipStatement(line);
      // Each node on the left is joined to each on the right: "A & B --> C & D" gives four edges.
      // The right side then becomes the left of the next link, so "A --> B --> C" gives A to B and
      // B to C.
      for (const int a : left)
        for (const int b : right) {
          TextEdge edge = e;
          edge.from = a;
          edge.to = b;
          edge.where = "line " + std::to_string(line);
          edges.push_back(edge);
        }
      left = std::move(right);
    }
    g_.edges.insert(g_.edges.end(), edges.begin(), edges.end());
    if (peek() == ';') advance();
  }

  // A statement not understood adds no node.
  void skipStatement(int line) {
    // The index entries must go before the nodes are cut off; a later mention of such an id would
    // otherwise get the number of a node that is gone or belongs to another id.
    for (size_t i = nodesBefore_; i < g_.nodes.size(); ++i) index_.erase(g_.nodes[i].id);
    g_.nodes.resize(nodesBefore_);
    while (!atStatementEnd()) advance();
    std::string rest = trimmed(s_.substr(statementStart_, at_ - statementStart_));
    if (rest.size() > 40) rest = rest.substr(0, 40) + "...";
    warn(line, rest.empty() ? "statement not understood, skipped" : "not understood, skipped: " + rest);
  }

  bool group(int line, std::vector<int>& out) {
    for (;;) {
      skipBlanks();
      const int n = node(line);
      if (n < 0) return false;
      out.push_back(n);
      skipBlanks();
      if (peek() != '&') return true;
      advance();
    }
  }

  std::string nodeId() {
    const size_t from = at_;
    while (!atEnd()) {
      if (isIdChar(peek()))
        advance();
      else if ((peek() == '-' || peek() == '.') && at_ > from && isIdChar(peek(1)))
        advance();
      else
        break;
    }
    return std::string(s_.substr(from, at_ - from));
  }

  // The first mention creates the node, with its id as the label and the innermost open subgraph
  // as its group. Later mentions return the same number and leave the group as it was.
  int nodeIndex(const std::string& id) {
    if (const auto it = index_.find(id); it != index_.end()) return it->second;
    TextNode n;
    n.id = id;
    n.lines = {id};
    n.group = groupStack_.empty() ? -1 : groupStack_.back();
    index_[id] = static_cast<int>(g_.nodes.size());
    g_.nodes.push_back(std::move(n));
    return static_cast<int>(g_.nodes.size()) - 1;
  }

  // A node with its shape and label when they follow; -1 when there is none.
  int node(int line) {
    const std::string id = nodeId();
    if (id.empty()) return -1;
    const int n = nodeIndex(id);
    if (startsWith("@{")) {
      if (!shapeBlock(line, n)) return -1;
    } else if (const Bracket* b = opener()) {
      if (!bracketed(line, n, *b)) return -1;
    }
    if (startsWith(":::")) {
      advance(3);
      const std::string cls = nodeId();
      warn(line, "class " + cls + " of node " + id + " skipped");
    }
    return n;
  }

  const Bracket* opener() const {
    for (const Bracket& b : kBrackets)
      if (startsWith(b.open)) return &b;
    return nullptr;
  }

  // The string that starts at the '"' here ("`...`" inside it for markdown),
  // or nothing when it does not end.
  std::optional<std::string> quoted(bool& markdown) {
    advance();
    markdown = peek() == '`';
    const std::string_view end = markdown ? "`\"" : "\"";
    if (markdown) advance();
    const size_t start = at_;
    while (!atEnd() && !startsWith(end)) advance();
    if (atEnd()) return std::nullopt;
    std::string text(s_.substr(start, at_ - start));
    advance(end.size());
    return text;
  }

  // A label: a quoted (or markdown) string, or plain text up to the first of closers.
  std::optional<std::string> labelText(const std::vector<std::string_view>& closers, size_t& which, bool& markdown) {
    skipBlanks();
    markdown = false;
    std::string text;
    if (peek() == '"') {
      std::optional<std::string> q = quoted(markdown);
      if (!q) return std::nullopt;
      text = std::move(*q);
      skipBlanks();
      for (which = 0; which < closers.size(); ++which)
        if (startsWith(closers[which])) break;
      if (which == closers.size()) return std::nullopt;
    } else {
      const size_t start = at_;
      for (;;) {
        if (atEnd() || peek() == '\n') return std::nullopt;
        for (which = 0; which < closers.size(); ++which)
          if (startsWith(closers[which])) break;
        if (which < closers.size()) break;
        advance();
      }
      text = std::string(s_.substr(start, at_ - start));
    }
    advance(closers[which].size());
    return text;
  }

  void setLabel(int line, int n, const std::string& raw, bool markdown) {
    std::string text = raw;
    if (markdown) {
      std::string plain;
      for (size_t i = 0; i < text.size(); ++i) {
        // Doubled marks are dropped and single ones kept: "**Bold** a*b" becomes "Bold a*b". A
        // newline becomes a break tag so that labelLines splits there, whereas it turns a bare
        // newline into a space.
        if ((text[i] == '*' || text[i] == '_') && i + 1 < text.size() && text[i + 1] == text[i]) {
          ++i;
          continue;
        }
        plain += text[i] == '\n' ? std::string("<br>") : std::string(1, text[i]);
      }
      text = plain;
    }
    bool html = false;
    std::vector<std::string> lines = labelLines(text, &html);
    TextNode& node = g_.nodes[static_cast<size_t>(n)];
    if (html) warn(line, "HTML in the label of node " + node.id + " skipped");
    node.lines = std::move(lines);
  }

  bool bracketed(int line, int n, const Bracket& b) {
    // The two lists run in parallel, so the index that labelText reports picks the form too: after
    // "[/", the closer "/]" gives 0, the parallelogram, and "\]" gives 1, the trapezoid.
    std::vector<const Bracket*> forms;
    std::vector<std::string_view> closers;
    for (const Bracket& f : kBrackets)
      if (std::string_view(f.open) == b.open) {
        forms.push_back(&f);
        closers.emplace_back(f.close);
      }
    advance(std::string_view(b.open).size());
    size_t which = 0;
    bool markdown = false;
    const auto text = labelText(closers, which, markdown);
    if (!text) return false;
    const Bracket& form = *forms[which];
    TextNode& node = g_.nodes[static_cast<size_t>(n)];
    if (form.shape) {
      node.shape = *form.shape;
    } else {
      node.shape = NodeShape::Rectangle;
      warn(line, std::string("the ") + form.name + " of node " + node.id + " is no chart symbol; drawn as a process");
    }
    setLabel(line, n, *text, markdown);
    return true;
  }

  // @{ shape: name, label: "text", ... }
  bool shapeBlock(int line, int n) {
    advance(2);
    for (;;) {
      while (!atEnd() && (isBlank(peek()) || peek() == '\n' || peek() == ',')) advance();
      if (atEnd()) return false;
      if (peek() == '}') {
        advance();
        return true;
      }
      const std::string key = nodeId();
      skipBlanks();
      if (key.empty() || peek() != ':') return false;
      advance();
      skipBlanks();
      std::string value;
      bool markdown = false;
      if (peek() == '"') {
        std::optional<std::string> q = quoted(markdown);
        if (!q) return false;
        value = std::move(*q);
      } else {
        const size_t start = at_;
        while (!atEnd() && peek() != ',' && peek() != '}' && peek() != '\n') advance();
        value = trimmed(s_.substr(start, at_ - start));
      }
      TextNode& node = g_.nodes[static_cast<size_t>(n)];
      if (key == "shape") {
        if (const auto shape = shapeNamed(value)) {
          node.shape = *shape;
        } else {
          node.shape = NodeShape::Rectangle;
          warn(line, "the shape " + value + " of node " + node.id + " is no chart symbol; drawn as a process");
        }
      } else if (key == "label") {
        setLabel(line, n, value, markdown);
      } else {
        warn(line, key + " of node " + node.id + " skipped");
      }
    }
  }

  // -->, ---, -.->, -.-, ==>, ===, with their longer forms, a text between
  // their halves (-- text -->) or after them (-->|text|).
  bool link(int line, TextEdge& e) {
    bool bothEnds = false;
    if (peek() == '<') {
      bothEnds = true;
      advance();
    } else if ((peek() == 'x' || peek() == 'o') && (peek(1) == '-' || peek(1) == '=')) {
      bothEnds = true;
      advance();
    }
    std::string body = linkBody();
    if (body.size() < 2) return false;
    // Exactly two characters and a blank mean a first half with text to follow, while "---" or
    // "-->" is a whole link already.
    if ((body == "--" || body == "==" || body == "-.") && isBlank(peek())) {
      // A text between the halves: up to the closing half.
      const size_t start = at_;
      for (;;) {
        if (atStatementEnd()) return false;
        // The closing half is looked for only after a blank, so hyphens within a word such as
        // "re-try" stay in the label. A lone hyphen between blanks is too short to close; the
        // cursor goes back and the search moves on.
        if (isBlank(peek())) {
          const size_t save = at_;
          const int saveLine = line_;
          skipBlanks();
          const std::string close = linkBody();
          if (close.size() >= 2 && (close.back() == '>' || close.back() == '-' || close.back() == '=')) {
            e.label = joinedLabel(s_.substr(start, save - start));
            // Both halves are joined so that the tests below see one link: "-. text .->" gives
            // "-..->", which is dashed and has an arrow.
            body += close;
            break;
          }
          at_ = save;
          line_ = saveLine;
        }
        advance();
      }
    }
    e.dashed = body.find('.') != std::string::npos;
    e.arrow = body.back() == '>' || body.back() == 'x' || body.back() == 'o';
    if (body.back() == 'x' || body.back() == 'o') warn(line, "the circle or cross end of a link is drawn as an arrow");
    if (bothEnds) warn(line, "an arrow at both ends of a link is drawn as one");
    skipBlanks();
    if (peek() == '|') {
      advance();
      const size_t start = at_;
      while (!atEnd() && peek() != '|' && peek() != '\n') advance();
      if (peek() != '|') return false;
      e.label = joinedLabel(s_.substr(start, at_ - start));
      advance();
    }
    return true;
  }

  std::string linkBody() {
    const size_t from = at_;
    while (peek() == '-' || peek() == '=' || peek() == '.') advance();
    // An x or o belongs to the link only when no id character follows it, so "A --- ok" and "A
    // ---ok" both lead to the node ok.
    if (at_ > from && (peek() == '>' || ((peek() == 'x' || peek() == 'o') && !isIdChar(peek(1))))) advance();
    return std::string(s_.substr(from, at_ - from));
  }

  // Puts an edge label on one line: "yes<br>now" becomes "yes now".
  static std::string joinedLabel(std::string_view raw) {
    std::string t = trimmed(raw);
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
    std::string out;
    for (const std::string& l : labelLines(t)) out += (out.empty() ? "" : " ") + l;
    return out;
  }

  // An edge that names a subgraph rather than a node is not drawn.
  void dropSubgraphReferences() {
    if (subgraphIds_.empty()) return;
    std::vector<bool> isGroup(g_.nodes.size(), false);
    for (const std::string& id : subgraphIds_)
      if (const auto it = index_.find(id); it != index_.end()) isGroup[static_cast<size_t>(it->second)] = true;
    std::vector<TextEdge> kept;
    for (TextEdge& e : g_.edges) {
      if (isGroup[static_cast<size_t>(e.from)] || isGroup[static_cast<size_t>(e.to)]) {
        g_.warnings.push_back(e.where + ": a link to a subgraph skipped");
        continue;
      }
      kept.push_back(std::move(e));
    }
    g_.edges = std::move(kept);
    std::vector<TextNode> nodes;
    // Removing nodes shifts the ones behind them, so the edges are renumbered: if node 1 of 0, 1,
    // 2 goes, node 2 becomes 1. No kept edge can get -1, since edges touching a removed node were
    // dropped above. The numbers in index_ are stale from here on.
    std::vector<int> renumber(g_.nodes.size(), -1);
    for (size_t i = 0; i < g_.nodes.size(); ++i) {
      if (isGroup[i]) continue;
      renumber[i] = static_cast<int>(nodes.size());
      nodes.push_back(std::move(g_.nodes[i]));
    }
    for (TextEdge& e : g_.edges) {
      e.from = renumber[static_cast<size_t>(e.from)];
      e.to = renumber[static_cast<size_t>(e.to)];
    }
    g_.nodes = std::move(nodes);
  }

  std::string_view s_;
  size_t at_ = 0;
  int line_ = 1;
  TextGraph g_;
  // Maps a node id to its position in the nodes of the graph, and must change together with them.
  std::map<std::string, int> index_;
  std::vector<int> groupStack_;
  std::vector<std::string> subgraphIds_;
  // The node count and cursor position at the start of the current chain, the point
  // skipStatement() goes back to.
  size_t nodesBefore_ = 0;
  size_t statementStart_ = 0;
};

}  // namespace

// Splits at break tags, decodes entities and drops other tags, setting the flag if one is given.
// The flag is never cleared, so the caller must start it at false. Lines are trimmed and empty
// ones left out: "a<br><br>b" gives two lines, and a blank text gives none.
std::vector<std::string> labelLines(std::string_view text, bool* htmlDropped) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if ((c == '#' || c == '&') && i + 1 < text.size()) {
      const size_t semi = text.find(';', i + 1);
      // The limit keeps a stray # or & from pairing with a semicolon far off; the longest numeric
      // form accepted, such as "&#xFFFF;", has its semicolon 7 places on. What entity() does not
      // know stays in the text as written.
      if (semi != std::string_view::npos && semi - i <= 8) {
        std::string_view name = text.substr(i + 1, semi - i - 1);
        if (c == '&' && !name.empty() && name[0] == '#') name.remove_prefix(1);
        if (const auto u = entity(name)) {
          appendUtf8(lines.back(), *u);
          // Jumps past the entity, so a decoded character is not looked at again: "&lt;br&gt;"
          // shows as the text <br> and does not break the line.
          i = semi;
          continue;
        }
      }
    }
    if (c == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        std::string tag = lowered(text.substr(i + 1, close - i - 1));
        // Spaces are removed so that "<BR />" matches "br/" after lowering. A "<" with no ">"
        // behind it is not a tag and stays as text.
        std::erase(tag, ' ');
        if (tag == "br" || tag == "br/") {
          lines.emplace_back();
        } else if (htmlDropped) {
          *htmlDropped = true;
        }
        i = close;
        continue;
      }
    }
    lines.back() += c == '\n' || c == '\t' ? ' ' : c;
  }
  std::vector<std::string> out;
  for (const std::string& l : lines)
    if (std::string t = trimmed(l); !t.empty()) out.push_back(std::move(t));
  return out;
}

TextGraph readMermaid(std::string_view text) { return Reader(text).read(); }

}  // namespace kestra
