/*
 * Turns DOT text into a TextGraph through Graphviz's cgraph library. Clusters are read first,
 * because each node looks up its group by name; nodes come next and get their indexes, which the
 * edges then use for their ends. HTML labels, unsupported shapes and some attributes don't stop
 * the reading but leave a warning, while text that cgraph can't parse throws GraphTextError.
 */
#include "export/dot_reader.h"

#include <graphviz/cgraph.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "chart/mermaid_reader.h"

namespace kestra {
namespace {

// An attribute the graph never declares gives null, which becomes the same empty string as one set
// to nothing. The cast is there because agget takes a non-const name.
std::string attribute(void* object, const char* name) {
  const char* v = agget(object, const_cast<char*>(name));
  return v ? std::string(v) : std::string();
}

// Matches whole words between commas or spaces: "dashed" is found in "bold,dashed" but not in
// "undashed". The word must not be empty, or the search would not advance.
bool hasWord(const std::string& list, const std::string& word) {
  size_t at = 0;
  while ((at = list.find(word, at)) != std::string::npos) {
    const bool start = at == 0 || list[at - 1] == ',' || list[at - 1] == ' ';
    const size_t end = at + word.size();
    if (start && (end == list.size() || list[end] == ',' || list[end] == ' ')) return true;
    at = end;
  }
  return false;
}

// A DOT label: \n, \l and \r end lines, \N is the node's name, \" a quote.
std::vector<std::string> dotLabelLines(const std::string& label, const std::string& name, bool record) {
  // The label is rewritten in the form labelLines splits: "a\lb" becomes "a<br>b". A plain < goes
  // in as #lt; to keep it apart from those breaks.
  std::string text;
  for (size_t i = 0; i < label.size(); ++i) {
    const char c = label[i];
    if (c == '\\' && i + 1 < label.size()) {
      const char n = label[++i];
      if (n == 'n' || n == 'l' || n == 'r')
        text += "<br>";
      else if (n == 'N')
        text += name;
      else if (n == 'G' || n == 'E' || n == 'T' || n == 'H')
        continue;
      else
        text += n;
      // An escaped character skips the record handling below, so \{ and \| stay as text in a
      // record.
      continue;
    }
    if (record && (c == '{' || c == '}')) continue;
    text += record && c == '|' ? std::string("<br>") : c == '<' ? std::string("#lt;") : std::string(1, c);
  }
  return labelLines(text);
}

// Style decides only among the box-like shapes, dotted before rounded before a double border. An
// ellipse, or no shape at all, stays a rectangle even with two peripheries. No value means the
// chart has no such symbol, which the caller reports.
std::optional<NodeShape> shapeOf(const std::string& shape, const std::string& style, const std::string& peripheries) {
  if (shape.empty() || shape == "ellipse" || shape == "box" || shape == "rect" || shape == "rectangle" ||
      shape == "square") {
    if (hasWord(style, "dotted")) return NodeShape::Brace;
    if (hasWord(style, "rounded")) return NodeShape::Stadium;
    if (peripheries == "2" && !shape.empty() && shape != "ellipse") return NodeShape::Subroutine;
    return NodeShape::Rectangle;
  }
  if (shape == "hexagon") return NodeShape::Hexagon;
  if (shape == "record" || shape == "Mrecord") return NodeShape::DividedRectangle;
  if (shape == "diamond") return NodeShape::Diamond;
  if (shape == "parallelogram") return NodeShape::Parallelogram;
  if (shape == "invtrapezium") return NodeShape::SlopedRectangle;
  if (shape == "oval") return NodeShape::CurvedTrapezoid;
  if (shape == "note") return NodeShape::Document;
  if (shape == "circle" || shape == "doublecircle") return NodeShape::Circle;
  return std::nullopt;
}

constexpr const char* kSkippedNodeAttributes[] = {"color", "fillcolor", "fontcolor", "URL", "href", "image", "tooltip"};

// Lets unique_ptr close the graph on every way out of readDot, exceptions included.
struct Closer {
  void operator()(Agraph_t* g) const { agclose(g); }
};

// Clusters, innermost last: each node's group is the innermost that holds it.
void readClusters(Agraph_t* parent, TextGraph& out, std::map<std::string, int>& groupOf) {
  for (Agraph_t* s = agfstsubg(parent); s; s = agnxtsubg(s)) {
    const std::string name = agnameof(s);
    if (name.rfind("cluster", 0) == 0) {
      std::string title = attribute(s, "label");
      if (title.empty()) title = name;
      const int group = static_cast<int>(out.groups.size());
      out.groups.push_back(title);
      for (Agnode_t* n = agfstnode(s); n; n = agnxtnode(s, n)) groupOf[agnameof(n)] = group;
    }
    // Going down after the assignment above lets an inner cluster overwrite the outer one's index.
    // Plain subgraphs make no group but are searched too, as they may hold clusters.
    readClusters(s, out, groupOf);
  }
}

}  // namespace

TextGraph readDot(std::string_view text) {
  // The reader keeps its error state in globals.
  static std::mutex reading;
  const std::lock_guard<std::mutex> lock(reading);
  // Keeps cgraph's messages off stderr and stored for aglasterr.
  agseterr(AGMAX);
  // agmemread needs a terminating zero, which a string_view does not promise.
  const std::string source(text);
  std::unique_ptr<Agraph_t, Closer> g(agmemread(source.c_str()));
  if (!g) {
    // The reader hands its last message over in memory the caller frees.
    char* why = aglasterr();
    std::string message = why ? why : "";
    std::free(why);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    // "syntax error in line 3 near 'x'" names its line already.
    if (message.empty()) message = "not a Graphviz DOT graph";
    constexpr std::string_view kSyntax = "syntax error in line ";
    if (message.rfind(kSyntax, 0) == 0) {
      const std::string rest = message.substr(kSyntax.size());
      const size_t space = rest.find(' ');
      throw GraphTextError{"line " + rest.substr(0, space) + ": not a Graphviz DOT graph (syntax error" +
                           (space == std::string::npos ? std::string() : rest.substr(space)) + ")"};
    }
    throw GraphTextError{message};
  }
  TextGraph out;
  std::map<std::string, int> groupOf;
  readClusters(g.get(), out, groupOf);
  std::map<Agnode_t*, int> index;
  for (Agnode_t* n = agfstnode(g.get()); n; n = agnxtnode(g.get(), n)) {
    TextNode node;
    node.id = agnameof(n);
    const std::string shape = attribute(n, "shape");
    const std::string style = attribute(n, "style");
    const auto s = shapeOf(shape, style, attribute(n, "peripheries"));
    node.shape = s.value_or(NodeShape::Rectangle);
    if (!s) out.warnings.push_back("node " + node.id + ": the shape " + shape + " is no chart symbol; drawn as a process");
    // aghtmlstr must be given the library's own pointer, since a copy of the text loses the HTML
    // mark.
    char* label = agget(n, const_cast<char*>("label"));
    if (label && aghtmlstr(label)) {
      out.warnings.push_back("node " + node.id + ": its HTML label is skipped");
      node.lines = {node.id};
    } else {
      // A missing or empty label falls back to \N, which yields the node's name.
      node.lines = dotLabelLines(label && *label ? label : "\\N", node.id, node.shape == NodeShape::DividedRectangle);
    }
    for (const char* a : kSkippedNodeAttributes)
      if (!attribute(n, a).empty()) out.warnings.push_back("node " + node.id + ": " + a + " skipped");
    if (const auto it = groupOf.find(node.id); it != groupOf.end()) node.group = it->second;
    // Taken before the push, so the size is the position this node is about to get.
    index[n] = static_cast<int>(out.nodes.size());
    out.nodes.push_back(std::move(node));
  }
  // Edges in the order they were written.
  std::vector<Agedge_t*> edges;
  for (Agnode_t* n = agfstnode(g.get()); n; n = agnxtnode(g.get(), n))
    for (Agedge_t* e = agfstout(g.get(), n); e; e = agnxtout(g.get(), e)) edges.push_back(e);
  // Collecting by tail node groups the edges: a->b, c->d, a->c arrives as a->b, a->c, c->d. The
  // sequence numbers restore the written order.
  std::sort(edges.begin(), edges.end(), [](Agedge_t* a, Agedge_t* b) { return AGSEQ(a) < AGSEQ(b); });
  for (Agedge_t* e : edges) {
    TextEdge edge;
    // Both ends were indexed in the node loop, so these lookups add no entries.
    edge.from = index[agtail(e)];
    edge.to = index[aghead(e)];
    edge.where = "edge " + out.nodes[static_cast<size_t>(edge.from)].id + " -> " + out.nodes[static_cast<size_t>(edge.to)].id;
    const std::string style = attribute(e, "style");
    edge.dashed = hasWord(style, "dashed") || hasWord(style, "dotted");
    // Graphs declared with "graph" rather than "digraph" get no arrowheads, whatever their
    // attributes say.
    edge.arrow = attribute(e, "arrowhead") != "none" && attribute(e, "dir") != "none" && agisdirected(g.get());
    char* label = agget(e, const_cast<char*>("label"));
    if (label && aghtmlstr(label)) {
      out.warnings.push_back(edge.where + ": its HTML label is skipped");
    } else if (label) {
      // An edge has a single line of text, so label lines are joined with spaces: "yes\nplease"
      // becomes "yes please". The empty name makes \N vanish.
      for (const std::string& l : dotLabelLines(label, "", false)) edge.label += (edge.label.empty() ? "" : " ") + l;
    }
    if (!attribute(e, "color").empty()) out.warnings.push_back(edge.where + ": color skipped");
    out.edges.push_back(std::move(edge));
  }
  return out;
}

}  // namespace kestra
