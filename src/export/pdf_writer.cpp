/*
 * Builds a PDF in one growing string and notes the byte offset at which each object starts. Ids
 * are reserved first and written later in whatever order suits, so objects can refer to ones that
 * do not exist yet. Finishing turns the offsets into the cross-reference table and moves the
 * string out, so the writer is spent after it.
 */
#include "export/pdf_writer.h"

#include <zlib.h>

#include <cstdio>
#include <ctime>

#include "export/vector_output.h"
#include "printer/pdf_surface.h"

namespace kestra {

PdfWriter::PdfWriter() { out_ = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n"; }

int PdfWriter::reserve() {
  // 0 marks an object not yet written; it cannot be a real offset, as the header comes first in
  // the file.
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size());
}

void PdfWriter::begin(int id) {
  offsets_[static_cast<size_t>(id - 1)] = out_.size();
  out_ += std::to_string(id);
  out_ += " 0 obj\n";
}

void PdfWriter::object(int id, std::string_view body) {
  begin(id);
  out_ += body;
  out_ += "\nendobj\n";
}

void PdfWriter::stream(int id, std::string_view entries, std::string_view data, bool compress) {
  std::string packed;
  if (compress) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    packed.resize(size);
    // Speed before the last few bytes: level 1 packs drawing operators nearly as well.
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), 1) != Z_OK)
      throw ExportFailure{"PDF: cannot deflate a stream"};
    // size now holds the packed length, not the bound; data is pointed at the packed bytes so that
    // /Length counts those.
    packed.resize(size);
    data = packed;
  }
  begin(id);
  out_ += "<< ";
  out_ += entries;
  if (compress) out_ += " /Filter /FlateDecode";
  out_ += " /Length ";
  out_ += std::to_string(data.size());
  out_ += " >>\nstream\n";
  out_ += data;
  out_ += "\nendstream\nendobj\n";
}

std::string PdfWriter::finish(int root, int info) {
  const size_t table = out_.size();
  out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
  char entry[32];
  for (const size_t offset : offsets_) {
    if (offset == 0) throw ExportFailure{"PDF: an object was never written"};
    // The format wants entries of exactly 20 bytes, so the blank before the newline must stay.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    out_ += entry;
  }
  out_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(root) +
          " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
  return std::move(out_);
}

std::string pdfText(std::string_view utf8) {
  bool plain = true;
  // Bytes of 0x80 and above fail one of the two tests whether char is signed or not.
  for (const char c : utf8) plain = plain && c >= 0x20 && c < 0x7F;
  if (plain) {
    std::string s = "(";
    for (const char c : utf8) {
      if (c == '(' || c == ')' || c == '\\') s += '\\';
      s += c;
    }
    return s + ")";
  }
  static const char* hex = "0123456789ABCDEF";
  std::string s = "<FEFF";
  auto unit = [&](uint32_t u) {
    for (int shift = 12; shift >= 0; shift -= 4) s += hex[(u >> shift) & 15];
  };
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<uint8_t>(utf8[i]);
    // The lead byte tells how many bytes follow and how many of its own bits count. E2 82 AC has
    // two to follow: 2, then 0x82, then 0x20AC. A sequence cut off by the end of the text stops
    // there.
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    uint32_t u = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + static_cast<size_t>(k) < utf8.size(); ++k)
      u = (u << 6) | (static_cast<uint8_t>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(extra) + 1;
    if (u > 0xFFFF) {
      unit(0xD800 + ((u - 0x10000) >> 10));
      unit(0xDC00 + ((u - 0x10000) & 0x3FF));
    } else {
      unit(u);
    }
  }
  return s + ">";
}

std::string pdfDate() {
  std::tm utc{};
  if (!sourceDateEpoch(utc)) {
    const std::time_t now = std::time(nullptr);
    gmtime_r(&now, &utc);
  }
  char date[32];
  std::strftime(date, sizeof date, "D:%Y%m%d%H%M%SZ", &utc);
  return date;
}

}  // namespace kestra
