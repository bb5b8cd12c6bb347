/*
 * Tells Mermaid from DOT by the extension alone, without opening the file.
 */
#include "chart/text_graph.h"

namespace kestra {

std::optional<GraphKind> graphKindOf(std::string_view path) {
  const size_t dot = path.rfind('.');
  // The slash test keeps a dot in a folder name, as in "v1.dot/chart", from counting.
  if (dot == std::string_view::npos || path.find('/', dot) != std::string_view::npos) return std::nullopt;
  std::string ext(path.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (ext == "mmd" || ext == "mermaid") return GraphKind::Mermaid;
  if (ext == "dot" || ext == "gv") return GraphKind::Dot;
  return std::nullopt;
}

}  // namespace kestra
