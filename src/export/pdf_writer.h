// A PDF file put together object by object: numbered objects, streams
// (deflated, or as they are), the cross-reference table and the trailer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestra {

class PdfWriter {
 public:
  PdfWriter();

  // A number for an object to be written later.
  int reserve();
  // Object id holding body (a dictionary, an array, a number ...).
  void object(int id, std::string_view body);
  // A stream object: the entries of its dictionary besides its length, and
  // its data, deflated when compress is set.
  void stream(int id, std::string_view entries, std::string_view data, bool compress = true);
  // The file, with root as its catalogue and info as its document
  // information; every reserved object must have been written.
  std::string finish(int root, int info);

 private:
  void begin(int id);
  std::string out_;
  std::vector<size_t> offsets_;  // of object id at [id - 1]
};

// A text string for a dictionary: literal when it is printable ASCII, else
// UTF-16 with its byte order mark, in hexadecimal.
std::string pdfText(std::string_view utf8);

// A date such as the Info dictionary holds, "D:20240102030405Z": the time
// SOURCE_DATE_EPOCH gives when it is set, else now.
std::string pdfDate();

}  // namespace kestra
