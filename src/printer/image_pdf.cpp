#include "printer/image_pdf.h"

#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace kestra {
namespace {

// The page is 8 inches wide: 960 dots over 576 points.
constexpr int kPointsWide = 576;

// PDF's RunLengthDecode: a length byte n below 128 copies the next n + 1
// bytes, 257 - n repeats the next byte that often, 128 ends the data.
std::string runLength(const std::vector<uint8_t>& bytes) {
  std::string out;
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    size_t run = 1;
    while (i + run < n && run < 128 && bytes[i + run] == bytes[i]) ++run;
    if (run >= 2) {
      out += static_cast<char>(257 - run);
      out += static_cast<char>(bytes[i]);
      i += run;
      continue;
    }
    // Literal bytes up to the next run of two or more.
    size_t end = i + 1;
    while (end < n && end - i < 128 && !(end + 1 < n && bytes[end] == bytes[end + 1])) ++end;
    out += static_cast<char>(end - i - 1);
    out.append(reinterpret_cast<const char*>(&bytes[i]), end - i);
    i = end;
  }
  out += static_cast<char>(128);
  return out;
}

class PdfFile {
 public:
  // Starts object number id at the current end.
  void begin(int id) {
    if (static_cast<int>(offsets_.size()) < id) offsets_.resize(static_cast<size_t>(id));
    offsets_[static_cast<size_t>(id - 1)] = text_.size();
    text_ += std::to_string(id) + " 0 obj\n";
  }
  void object(int id, const std::string& body) {
    begin(id);
    text_ += body + "\nendobj\n";
  }
  void stream(int id, const std::string& dict, const std::string& data) {
    begin(id);
    text_ += "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n";
    text_ += data;
    text_ += "\nendstream\nendobj\n";
  }
  std::string finish(int root, int info) {
    const size_t xref = text_.size();
    text_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
    char entry[24];
    for (size_t offset : offsets_) {
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
      text_ += entry;
    }
    text_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(root) +
             " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return std::move(text_);
  }

 private:
  std::string text_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets_;
};

}  // namespace

std::string imagePdfOf(const std::vector<PrintedPage>& pages) {
  // Objects: 1 catalogue, 2 page tree, 3 info, then page, contents and
  // picture of each page.
  PdfFile pdf;
  pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (size_t i = 0; i < pages.size(); ++i) kids += std::to_string(4 + 3 * i) + " 0 R ";
  pdf.object(2, "<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages.size()) + " >>");
  pdf.object(3, "<< /Producer (KESTRA) >>");
  for (size_t i = 0; i < pages.size(); ++i) {
    const PrintedPage& page = pages[i];
    const int id = static_cast<int>(4 + 3 * i);
    const std::string w = std::to_string(kPointsWide * page.width / kPrinterDots);
    const std::string h = std::to_string(page.height);
    pdf.object(id, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Resources << /XObject << /P " +
                       std::to_string(id + 2) + " 0 R >> >> /Contents " + std::to_string(id + 1) + " 0 R >>");
    pdf.stream(id + 1, "", "q " + w + " 0 0 " + h + " 0 0 cm /P Do Q");
    // A set bit is a dot: grey level 0.
    pdf.stream(id + 2,
               "/Type /XObject /Subtype /Image /Width " + std::to_string(page.width) + " /Height " + h +
                   " /ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0] /Interpolate false /Filter /RunLengthDecode",
               runLength(page.bits));
  }
  return pdf.finish(1, 3);
}

std::string writePagesImagePdf(const std::vector<PrintedPage>& pages, const std::string& path) {
  if (pages.empty()) return path + ": no page to write";
  const std::string bytes = imagePdfOf(pages);
  // The old file stays as it was until the new one is complete.
  try {
    replaceFile(path, bytes);
  } catch (const DiskFailure& failure) {
    return writeFailureText(path, failure);
  }
  return {};
}

}  // namespace kestra
