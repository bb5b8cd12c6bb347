/*
 * Finds a monospaced font file, cuts it down with HarfBuzz to the glyphs of the characters marked
 * as used, and returns the cut font with its glyph numbers and metrics. The face comes from a path
 * fixed at build time when that still holds the right family, else from fontconfig. The ToUnicode
 * map is made from the glyph table that the cutting fills, so it comes second. Both steps turn
 * bytes into characters through the same helper, which keeps the glyphs and the searchable text in
 * agreement.
 */
#include "export/pdf_font.h"

#include <fontconfig/fontconfig.h>
#include <hb-subset.h>
#include <hb-ot.h>
#include <hb.h>

#include <memory>
#include <tuple>

#include "export/vector_output.h"
#include "platform/cp437.h"

namespace kestra {
namespace {

constexpr const char* kFamily = "DejaVu Sans Mono";

uint32_t unicodeOf(int byte) { return byte == 0 ? 0x20 : cp437ToUnicode(static_cast<uint8_t>(byte)); }

// The file and face index fontconfig gives for the family.
std::pair<std::string, int> fontFile() {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  std::pair<std::string, int> found{"", 0};
  if (match) {
    FcChar8* file = nullptr;
    // The string belongs to match, so it is copied before match is destroyed. FcFontMatch gives
    // the nearest font, which may be of another family; the path stays empty when there is no
    // file.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found.first = reinterpret_cast<char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &found.second);
    FcPatternDestroy(match);
  }
  return found;
}

template <typename T, void (*Free)(T*)>
struct Freed {
  void operator()(T* p) const { Free(p); }
};
using Blob = std::unique_ptr<hb_blob_t, Freed<hb_blob_t, hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, Freed<hb_face_t, hb_face_destroy>>;
using Font = std::unique_ptr<hb_font_t, Freed<hb_font_t, hb_font_destroy>>;
using Input = std::unique_ptr<hb_subset_input_t, Freed<hb_subset_input_t, hb_subset_input_destroy>>;
using Plan = std::unique_ptr<hb_subset_plan_t, Freed<hb_subset_plan_t, hb_subset_plan_destroy>>;

// Font tables are big-endian: bytes FF 38 make 0xFF38, which is -200 as a signed number. The casts
// to uint8_t stop a byte above 7F from extending its sign.
int16_t signed16(const char* p) { return static_cast<int16_t>((static_cast<uint8_t>(p[0]) << 8) | static_cast<uint8_t>(p[1])); }

// A table's signed 16-bit field at offset, or fallback when the table is short.
int field(hb_face_t* face, hb_tag_t tag, unsigned offset, int fallback) {
  const Blob table(hb_face_reference_table(face, tag));
  unsigned length = 0;
  const char* data = hb_blob_get_data(table.get(), &length);
  // A missing table comes as an empty blob, so its length of 0 leads to the fallback too.
  return data && length >= offset + 2 ? signed16(data + offset) : fallback;
}

// Six capital letters that name the subset, from the glyphs it holds.
std::string subsetTag(const std::array<uint16_t, 256>& glyphs) {
  uint64_t h = 1469598103934665603ull;
  // Unsigned overflow wraps by definition, so the same glyph table gives the same tag again.
  for (const uint16_t g : glyphs) h = (h ^ g) * 1099511628211ull;
  std::string tag;
  for (int i = 0; i < 6; ++i, h /= 26) tag += static_cast<char>('A' + h % 26);
  return tag;
}

// The family a font file names itself by, empty when it is no font.
std::string familyOf(hb_face_t* face) {
  char name[64];
  unsigned size = sizeof name;
  // A name longer than the buffer is cut short, and then cannot equal kFamily in the caller.
  if (hb_ot_name_get_utf8(face, HB_OT_NAME_ID_FONT_FAMILY, hb_language_from_string("en", -1), &size, name) == 0)
    return {};
  return name;
}

// The font found where the build found it, if it is still there and still
// the family; else the one fontconfig gives, which costs reading its
// configuration.
Face monospacedFace(std::string& path) {
#ifdef KESTRA_MONO_FONT
  path = KESTRA_MONO_FONT;
  if (const Blob blob{hb_blob_create_from_file_or_fail(path.c_str())}) {
    // The face keeps its own reference to the blob, so the blob may be released before it.
    Face face(hb_face_create(blob.get(), 0));
    if (familyOf(face.get()) == kFamily) return face;
  }
#endif
  int index = 0;
  std::tie(path, index) = fontFile();
  if (path.empty()) throw ExportFailure{std::string("PDF: no font file for ") + kFamily};
  const Blob blob(hb_blob_create_from_file_or_fail(path.c_str()));
  if (!blob) throw ExportFailure{"PDF: cannot read the font " + path};
  return Face(hb_face_create(blob.get(), static_cast<unsigned>(index)));
}

}  // namespace

PdfFont subsetPdfFont(const std::bitset<256>& used) {
  std::string path;
  const Face face = monospacedFace(path);
  const Font font(hb_font_create(face.get()));
  const unsigned upem = hb_face_get_upem(face.get());
  if (upem == 0) throw ExportFailure{"PDF: " + path + " is no font"};

  // Glyph numbers in the whole font. 0 stays for a byte that is not used or has no glyph, and such
  // a byte keeps glyph 0 in the result.
  std::array<hb_codepoint_t, 256> original{};
  const Input input(hb_subset_input_create_or_fail());
  if (!input) throw ExportFailure{"PDF: cannot cut the font"};
  hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
  for (int b = 0; b < 256; ++b)
    if (used[static_cast<size_t>(b)] && hb_font_get_nominal_glyph(font.get(), unicodeOf(b), &original[b]))
      hb_set_add(glyphs, original[b]);
  // A PDF viewer shapes nothing: the layout tables go.
  hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
  for (const char* t : {"GSUB", "GPOS", "GDEF", "kern"})
    hb_set_add(dropped, hb_tag_from_string(t, 4));
  const Plan plan(hb_subset_plan_create_or_fail(face.get(), input.get()));
  if (!plan) throw ExportFailure{"PDF: cannot cut the font " + path};
  const Face subset(hb_subset_plan_execute_or_fail(plan.get()));
  if (!subset) throw ExportFailure{"PDF: cannot cut the font " + path};
  // The subset numbers its glyphs anew. The mapping belongs to plan, so the cut goes through a
  // plan that must outlive the loop below.
  const hb_map_t* renumbered = hb_subset_plan_old_to_new_glyph_mapping(plan.get());

  PdfFont out;
  for (int b = 0; b < 256; ++b)
    if (original[b] != 0) out.glyph[b] = static_cast<uint16_t>(hb_map_get(renumbered, original[b]));
  const Blob program(hb_face_reference_blob(subset.get()));
  unsigned length = 0;
  const char* data = hb_blob_get_data(program.get(), &length);
  if (data == nullptr || length == 0) throw ExportFailure{"PDF: cannot cut the font " + path};
  out.program.assign(data, length);

  hb_codepoint_t m = 0;
  hb_font_get_nominal_glyph(font.get(), 'M', &m);
  // The cast to long keeps the division signed for negative values. With 2048 units to the em,
  // 1233 becomes 602 and -483 becomes -235.
  const auto thousandths = [&](int v) { return static_cast<int>(v * 1000L / static_cast<long>(upem)); };
  hb_font_set_scale(font.get(), static_cast<int>(upem), static_cast<int>(upem));
  out.advance = thousandths(hb_font_get_glyph_h_advance(font.get(), m));
  // The page text divides by advanceEm(), so the advance must not be 0.
  if (out.advance <= 0) out.advance = 600;
  const hb_tag_t head = HB_TAG('h', 'e', 'a', 'd'), hhea = HB_TAG('h', 'h', 'e', 'a'), os2 = HB_TAG('O', 'S', '/', '2');
  // The metrics are read from the whole face, not the subset; the box is left, bottom, right, top.
  out.box = {thousandths(field(face.get(), head, 36, 0)), thousandths(field(face.get(), head, 38, -200)),
             thousandths(field(face.get(), head, 40, 600)), thousandths(field(face.get(), head, 42, 800))};
  out.ascent = thousandths(field(face.get(), hhea, 4, 800));
  out.descent = thousandths(field(face.get(), hhea, 6, -200));
  out.capHeight = thousandths(field(face.get(), os2, 88, out.ascent));
  out.name = subsetTag(out.glyph) + "+DejaVuSansMono";
  return out;
}

// Entries are buffered because a block starts with its count, and the CMap format allows at most
// 100 in a block.
std::string toUnicodeMap(const PdfFont& font) {
  std::string entries;
  int count = 0;
  std::string out =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <ffff>\nendcodespacerange\n";
  std::bitset<65536> written;
  auto flush = [&] {
    if (count == 0) return;
    out += std::to_string(count) + " beginbfchar\n" + entries + "endbfchar\n";
    entries.clear();
    count = 0;
  };
  static const char* hex = "0123456789abcdef";
  auto hex16 = [&](std::string& s, uint32_t v) {
    for (int shift = 12; shift >= 0; shift -= 4) s += hex[(v >> shift) & 15];
  };
  for (int b = 0; b < 256; ++b) {
    const uint16_t g = font.glyph[static_cast<size_t>(b)];
    // Bytes can share a glyph, as 0 and 32 do for the blank; the lowest byte gives the one entry.
    if (g == 0 || written[g]) continue;
    written[g] = true;
    const uint32_t u = unicodeOf(b);
    entries += '<';
    hex16(entries, g);
    entries += "> <";
    // Characters past 16 bits are written as a UTF-16 surrogate pair: U+1F600 leaves v = F600 and
    // gives d83d de00.
    if (u > 0xFFFF) {
      const uint32_t v = u - 0x10000;
      hex16(entries, 0xD800 + (v >> 10));
      hex16(entries, 0xDC00 + (v & 0x3FF));
    } else {
      hex16(entries, u);
    }
    entries += ">\n";
    if (++count == 100) flush();
  }
  flush();
  out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return out;
}

}  // namespace kestra
