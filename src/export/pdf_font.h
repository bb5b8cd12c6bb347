// The monospaced font of the vector PDF: found through fontconfig, cut down
// by HarfBuzz to the glyphs the document shows, and described for a Type 0
// font with Identity-H encoding (each shown character is its glyph's number).
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>

namespace kestra {

struct PdfFont {
  std::string name;     // subset tag and PostScript name: "ABCDEF+DejaVuSansMono"
  std::string program;  // the TrueType font of the subset
  // Glyph of each code page 437 byte in the subset (0: not shown).
  std::array<uint16_t, 256> glyph{};
  // In thousandths of an em.
  int advance = 600;
  int ascent = 800, descent = -200, capHeight = 700;
  std::array<int, 4> box{0, -200, 600, 800};
  // The width of a character as a share of the font's height (em).
  double advanceEm() const { return advance / 1000.0; }
};

// The font with the glyphs of the code page 437 bytes marked in used. Throws
// ExportFailure when no font file can be read or cut.
PdfFont subsetPdfFont(const std::bitset<256>& used);

// The ToUnicode map of the font: each glyph back to its character, so that
// the text can be searched and copied.
std::string toUnicodeMap(const PdfFont& font);

}  // namespace kestra
