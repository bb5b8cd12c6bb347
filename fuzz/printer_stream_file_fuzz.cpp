// kestra-render's printer-stream input on an arbitrary file: fed a piece at a
// time (and stopped where the paper ends) it prints the same pages as the
// whole stream fed at once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "frontends/headless/chart_render.h"
#include "fuzz_support.h"
#include "printer/dot_matrix.h"

namespace {

std::string folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = kestra::fuzz::makeScratchFolder("kestra-fuzz-stream-XXXXXX");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = folder + "/LPT1.PRN";
  kestra::fuzz::writeInputFile(path, data, size);

  kestra::DotMatrixPrinter fromFile, whole;
  try {
    kestra::feedPrinterStream(path, fromFile);
  } catch (const kestra::RenderFailure&) {
    __builtin_trap();  // an ordinary file is always read
  }
  fromFile.finish();
  whole.feed(data, size);
  whole.finish();
  const auto a = fromFile.pages();
  const auto b = whole.pages();
  if (a.size() != b.size()) __builtin_trap();
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].height != b[i].height || a[i].bits != b[i].bits) __builtin_trap();
  return 0;
}
