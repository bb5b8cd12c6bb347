// Node shapes follow the symbols; labels are the cells' text lines, escaped
// for each format. Several pages become one group (subgraph) per page.
#include "export/graph_text.h"

#include "export/utf8.h"
#include "symbols/catalogue.h"

namespace kestra {
namespace {

// Mermaid: a quoted label takes entity codes for the characters its syntax uses.
std::string mermaidEscaped(const std::string& cp437) {
  // The text becomes UTF-8 before the scan; bytes of a multi-byte character are 0x80 or above, so
  // they match no case and pass through. A single pass means the # of an added code is not escaped
  // again: a<b becomes a#lt;b.
  std::string out;
  for (const char c : cp437ToUtf8(cp437)) {
    switch (c) {
      case '"': out += "#quot;"; break;
      case '#': out += "#35;"; break;
      case '&': out += "#amp;"; break;
      case '<': out += "#lt;"; break;
      case '>': out += "#gt;"; break;
      case '`': out += "#96;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string mermaidLabel(const FlowNode& n) {
  std::string s = "\"";
  for (size_t i = 0; i < n.lines.size(); ++i) {
    // The break is added after escaping, so Mermaid reads it as markup, while a < in a cell's own
    // text has become #lt;.
    if (i) s += "<br>";
    s += mermaidEscaped(n.lines[i]);
  }
  return s + "\"";
}

std::string mermaidNode(const FlowNode& n) {
  const std::string label = mermaidLabel(n);
  const SymbolFacts& facts = symbolFacts(n.symbol);
  if (!facts.mermaidShape.empty())
    return n.id + "@{ shape: " + std::string(facts.mermaidShape) + ", label: " + label + " }";
  return n.id + std::string(facts.mermaidOpen) + label + std::string(facts.mermaidClose);
}

// DOT: a quoted string takes backslash escapes; \n breaks a line.
std::string dotEscaped(const std::string& cp437, bool record) {
  std::string out;
  for (const char c : cp437ToUtf8(cp437)) {
    if (c == '"' || c == '\\') out += '\\';
    // In a record label these characters divide or name fields, so text that holds them needs a
    // backslash.
    if (record && (c == '{' || c == '}' || c == '|' || c == '<' || c == '>')) out += '\\';
    out += c;
  }
  return out;
}

std::string dotLabel(const FlowNode& n, bool record) {
  std::string s;
  for (size_t i = 0; i < n.lines.size(); ++i) {
    // A backslash and an n, not a newline. They are added outside dotEscaped, which would double
    // the backslash.
    if (i) s += "\\n";
    s += dotEscaped(n.lines[i], record);
  }
  return s;
}

std::string dotNode(const FlowNode& n) {
  const std::string attrs(symbolFacts(n.symbol).dotAttributes);
  // The whole attribute string must match, so another attribute beside the shape in the catalogue
  // would turn the stripe off.
  const bool record = attrs == "shape=record";
  std::string label = dotLabel(n, record);
  // A striped process shows its first line in the stripe.
  if (record) {
    // The first line break becomes the field divider: lines A, B, C give {A|B\nC}, and a lone line
    // A gives {A|} with an empty second field.
    const size_t cut = label.find("\\n");
    label = "{" + (cut == std::string::npos ? label + "|" : label.substr(0, cut) + "|" + label.substr(cut + 2)) + "}";
  }
  return n.id + " [" + attrs + ", label=\"" + label + "\"]";
}

// A group opens and closes as the page number changes, so nodes must come sorted by page, or a
// page's group would open twice. Page 0 stands for no group open yet, which needs real pages to
// count from 1.
template <class NodeText>
void groupedNodes(const FlowGraph& g, std::string& out, NodeText text, const char* open, const char* close) {
  int page = 0;
  for (const FlowNode& n : g.nodes) {
    if (g.multiPage && n.page != page) {
      if (page) out += close;
      page = n.page;
      std::string header = open;
      const std::string number = std::to_string(page);
      for (size_t at; (at = header.find('@')) != std::string::npos;) header.replace(at, 1, number);
      out += header;
    }
    out += g.multiPage ? "    " : "  ";
    out += text(n);
    out += '\n';
  }
  if (g.multiPage && page) out += close;
}

}  // namespace

std::string mermaidText(const FlowGraph& g, const std::string& title, const std::string& description) {
  std::string out = "flowchart TD\n";
  // The title takes one line; a brace would end the description.
  if (!title.empty()) {
    std::string line = title;
    for (char& c : line) c = c == '\n' ? ' ' : c;
    out += "  accTitle: " + line + "\n";
  }
  if (!description.empty()) {
    out += "  accDescr {\n";
    size_t from = 0;
    // A final newline adds no blank line, since from then equals the size and the loop ends; empty
    // lines inside the text are kept.
    while (from < description.size()) {
      size_t end = description.find('\n', from);
      if (end == std::string::npos) end = description.size();
      std::string line = description.substr(from, end - from);
      for (char& c : line) c = c == '}' ? ')' : c;
      out += line.empty() ? "\n" : "    " + line + "\n";
      from = end + 1;
    }
    out += "  }\n";
  }
  groupedNodes(g, out, mermaidNode, "  subgraph page@[\"Page @\"]\n", "  end\n");
  // Edges follow the groups, outside any subgraph, and name their nodes by id; from and to must be
  // valid indexes into nodes. The kind is tested before the label, so a note's or connector's
  // label is not written.
  for (const FlowEdge& e : g.edges) {
    const std::string& from = g.nodes[static_cast<size_t>(e.from)].id;
    const std::string& to = g.nodes[static_cast<size_t>(e.to)].id;
    out += "  " + from;
    if (e.kind == FlowEdge::Kind::Note)
      out += " -.- ";
    else if (e.kind == FlowEdge::Kind::Connector)
      out += " -.-> ";
    else if (e.label.empty())
      out += " --> ";
    else
      out += " -->|\"" + mermaidEscaped(e.label) + "\"| ";
    out += to + '\n';
  }
  return out;
}

std::string dotText(const FlowGraph& g) {
  std::string out = "digraph chart {\n  node [fontname=\"DejaVu Sans Mono\"];\n  edge [fontname=\"DejaVu Sans Mono\"];\n";
  // Graphviz draws a box round a subgraph when its name starts with cluster, hence the prefix.
  groupedNodes(g, out, dotNode, "  subgraph cluster_page@ {\n    label=\"Page @\";\n", "  }\n");
  for (const FlowEdge& e : g.edges) {
    const std::string& from = g.nodes[static_cast<size_t>(e.from)].id;
    const std::string& to = g.nodes[static_cast<size_t>(e.to)].id;
    out += "  " + from + " -> " + to;
    if (e.kind == FlowEdge::Kind::Note)
      out += " [style=dotted, arrowhead=none]";
    else if (e.kind == FlowEdge::Kind::Connector)
      out += " [style=dashed]";
    else if (!e.label.empty())
      out += " [label=\"" + dotEscaped(e.label, false) + "\"]";
    out += ";\n";
  }
  out += "}\n";
  return out;
}

}  // namespace kestra
