// Build-time converter: the 8 x 8 code page 437 font from Debian's console
// fonts (decompressed PSF files), written out as a C++ table.
//
//   kestra-fontgen OUT.cpp BASE.psf [MORE.psf ...]
//
// BASE is alt-8x8: its first 128 glyphs are code page 437 (control pictures
// and ASCII) and its upper half is code page 866, which shares the shades,
// box drawing and blocks (0xB0..0xDF) and a few signs with code page 437.
// Every other code page 437 character is looked up by Unicode, in the order
// given, in the fonts that carry a Unicode table. The few characters no font
// has are drawn here in the same style.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

// The upper half of code page 866 (the base font's) as Unicode.
constexpr uint16_t kCp866High[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

struct Drawn {
  uint16_t unicode;
  const char* rows[8];
};

// Characters none of the console fonts carries, in their style.
const Drawn kDrawn[] = {
    {0x20A7, {"#####...", "##..##..", "##..##..", "#####.#.", "##...##.", "##..####", "##...##.", "##...###"}},
    {0x2310, {"........", "........", "........", "######..", "##......", "##......", "........", "........"}},
    {0x221E, {"........", "........", ".##.##..", "##.#.##.", "##.#.##.", ".##.##..", "........", "........"}},
    {0x2229, {"........", "..###...", ".##.##..", "##...##.", "##...##.", "##...##.", "##...##.", "........"}},
    {0x2261, {"........", "######..", "........", "######..", "........", "######..", "........", "........"}},
};

// A hollow box for a character no source has: visible, plainly not a letter.
constexpr uint8_t kPlaceholder[8] = {0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};

using Glyph = std::vector<uint8_t>;

struct Font {
  std::string name;
  std::vector<Glyph> glyphs;
  std::map<uint32_t, int> byUnicode;  // first glyph for each code point
};

bool readFile(const std::string& path, std::vector<uint8_t>& data) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// One UTF-8 sequence at p (< end); 0 on a malformed one. Advances p.
uint32_t utf8(const uint8_t*& p, const uint8_t* end) {
  const uint8_t c = *p++;
  int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  uint32_t v = more == 3 ? (c & 0x07u) : more == 2 ? (c & 0x0Fu) : more == 1 ? (c & 0x1Fu) : c;
  while (more-- > 0) {
    if (p >= end || (*p & 0xC0) != 0x80) return 0;
    v = v << 6 | (*p++ & 0x3Fu);
  }
  return v;
}

// Reads a PSF1 or PSF2 font of 8 x 8 glyphs with its Unicode table, if any.
bool loadFont(const std::string& path, Font& font, std::string& error) {
  std::vector<uint8_t> d;
  font.name = path;
  if (!readFile(path, d)) {
    error = "cannot read " + path;
    return false;
  }
  size_t count = 0;
  size_t size = 0;
  size_t offset = 0;
  size_t width = 8;
  size_t height = 0;
  bool hasTable = false;
  bool psf2 = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    count = (d[2] & 1) ? 512 : 256;
    hasTable = (d[2] & 6) != 0;
    size = height = d[3];
    offset = 4;
  } else if (d.size() >= 32 && le32(d.data()) == 0x864AB572u) {
    psf2 = true;
    offset = le32(&d[8]);
    hasTable = le32(&d[12]) & 1;
    count = le32(&d[16]);
    size = le32(&d[20]);
    height = le32(&d[24]);
    width = le32(&d[28]);
  } else {
    error = path + ": not a PSF font";
    return false;
  }
  if (width != 8 || height != 8 || size != 8 || count == 0 || count > 4096 || offset + count * size > d.size()) {
    error = path + ": not an 8 x 8 font";
    return false;
  }
  for (size_t i = 0; i < count; ++i)
    font.glyphs.emplace_back(d.begin() + static_cast<long>(offset + i * size),
                             d.begin() + static_cast<long>(offset + (i + 1) * size));
  if (!hasTable) return true;
  const uint8_t* p = d.data() + offset + count * size;
  const uint8_t* end = d.data() + d.size();
  // Each glyph's entry: code points, then optional sequences (ignored), then
  // a terminator.
  for (int g = 0; g < static_cast<int>(count) && p < end;) {
    if (psf2) {
      if (*p == 0xFF) {
        ++p;
        ++g;
        continue;
      }
      if (*p == 0xFE) {
        while (p < end && *p != 0xFF) ++p;
        continue;
      }
      const uint32_t u = utf8(p, end);
      if (u) font.byUnicode.emplace(u, g);
    } else {
      if (p + 1 >= end) break;
      const uint32_t u = p[0] | p[1] << 8;
      p += 2;
      if (u == 0xFFFF) {
        ++g;
      } else if (u == 0xFFFE) {
        while (p + 1 < end && (p[0] | p[1] << 8) != 0xFFFF) p += 2;
      } else {
        font.byUnicode.emplace(u, g);
      }
    }
  }
  return true;
}

Glyph fromRows(const char* const rows[8]) {
  Glyph g(8, 0);
  for (int r = 0; r < 8; ++r)
    for (int x = 0; x < 8; ++x)
      if (rows[r][x] == '#') g[static_cast<size_t>(r)] = static_cast<uint8_t>(g[static_cast<size_t>(r)] | 0x80 >> x);
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT.cpp BASE.psf [MORE.psf ...]\n", argv[0]);
    return 2;
  }
  std::vector<Font> fonts(static_cast<size_t>(argc - 2));
  for (int i = 2; i < argc; ++i) {
    std::string error;
    if (!loadFont(argv[i], fonts[static_cast<size_t>(i - 2)], error)) {
      std::fprintf(stderr, "kestra-fontgen: %s\n", error.c_str());
      return 1;
    }
  }
  Font& base = fonts[0];
  if (base.glyphs.size() < 256) {
    std::fprintf(stderr, "kestra-fontgen: %s: fewer than 256 glyphs\n", base.name.c_str());
    return 1;
  }
  // The base font by Unicode: code page 437 below 128, code page 866 above.
  base.byUnicode.clear();
  for (int c = 0; c < 256; ++c)
    base.byUnicode.emplace(c < 128 ? kestra::cp437ToUnicode(static_cast<uint8_t>(c)) : kCp866High[c - 128], c);

  Glyph out[256];
  for (int c = 0; c < 256; ++c) {
    const uint32_t u = kestra::cp437ToUnicode(static_cast<uint8_t>(c));
    if (u == 0x0000 || u == 0x0020 || u == 0x00A0) {
      out[c] = Glyph(8, 0);
      continue;
    }
    for (const Font& f : fonts) {
      const auto it = f.byUnicode.find(u);
      if (it != f.byUnicode.end()) {
        out[c] = f.glyphs[static_cast<size_t>(it->second)];
        break;
      }
    }
    if (!out[c].empty()) continue;
    for (const Drawn& d : kDrawn)
      if (d.unicode == u) out[c] = fromRows(d.rows);
    if (out[c].empty()) {
      std::fprintf(stderr, "kestra-fontgen: no glyph for U+%04X (code %d); using a placeholder\n",
                   static_cast<unsigned>(u), c);
      out[c] = Glyph(kPlaceholder, kPlaceholder + 8);
    }
  }

  const std::string tmp = std::string(argv[1]) + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "w");
  if (!f) {
    std::fprintf(stderr, "kestra-fontgen: cannot write %s\n", tmp.c_str());
    return 1;
  }
  std::fputs("// Generated by kestra-fontgen from the console fonts; do not edit.\n"
             "#include <cstdint>\n\nnamespace kestra {\n\n"
             "extern const uint8_t kFont8x8[256][8];\nconst uint8_t kFont8x8[256][8] = {\n",
             f);
  for (int c = 0; c < 256; ++c) {
    std::fprintf(f, "    {");
    for (int r = 0; r < 8; ++r) std::fprintf(f, "0x%02X%s", out[c][static_cast<size_t>(r)], r < 7 ? ", " : "");
    std::fprintf(f, "},  // %d U+%04X\n", c, static_cast<unsigned>(kestra::cp437ToUnicode(static_cast<uint8_t>(c))));
  }
  std::fputs("};\n\n}  // namespace kestra\n", f);
  if (std::fclose(f) != 0 || std::rename(tmp.c_str(), argv[1]) != 0) {
    std::fprintf(stderr, "kestra-fontgen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
