// A printer port that keeps the job's bytes in memory; always ready.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace kestra {

class MemoryPrinter : public Printer {
 public:
  std::vector<uint8_t> bytes;  // the last job's stream

  void begin() override { bytes.clear(); }
  bool sendTested(uint8_t byte) override {
    bytes.push_back(byte);
    return true;
  }
  void sendUntested(uint8_t byte) override { bytes.push_back(byte); }
  void send(const uint8_t* block, size_t n) override { bytes.insert(bytes.end(), block, block + n); }
  bool end() override { return true; }
};

}  // namespace kestra
