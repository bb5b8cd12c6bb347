// The first parallel port as the spool file LPT1.PRN in a folder; when a
// job ends the stream is also rendered to LPT1.PDF beside it.
#pragma once

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace kestra {

class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string folder);
  ~FilePrinter() override;
  void begin() override;
  bool sendTested(uint8_t byte) override;
  void sendUntested(uint8_t byte) override;
  void end() override;

 private:
  std::string folder_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace kestra
