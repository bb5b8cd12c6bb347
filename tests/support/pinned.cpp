/*
 * Reduces bytes to a short hex digest and compares it with the pinned one, keeping the actual
 * bytes on a mismatch.
 */
#include "support/pinned.h"

#include <cstdio>
#include <filesystem>

#include "support/temp_folder.h"

namespace kestra::test {

std::string digestOf(std::string_view bytes) {
  uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    // The cast stops a signed char from 128 up being sign-extended into the high bits of the hash.
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  // Sixteen zero-padded digits and the terminator.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

std::string digestOf(const std::vector<uint8_t>& bytes) {
  return digestOf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

::testing::AssertionResult matchesPin(const std::string& name, std::string_view bytes, const std::string& digest) {
  const std::string actual = digestOf(bytes);
  if (actual == digest) return ::testing::AssertionSuccess();
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(KESTRA_TEST_OUTPUT_DIR) / "pinned-actual";
  // With ec a failure here does not throw, so the mismatch is still reported.
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path kept = folder / name;
  writeFileBytes(kept, bytes);
  return ::testing::AssertionFailure() << name << ": " << bytes.size() << " bytes with digest " << actual
                                       << ", pinned " << digest << "; written to " << kept.string();
}

}  // namespace kestra::test
