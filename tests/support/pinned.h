// Outputs pinned to the bytes they had when they were last known good: a
// 64-bit FNV-1a digest stands for a large output in one line of a test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace kestra::test {

// 16 hex digits.
std::string digestOf(std::string_view bytes);
std::string digestOf(const std::vector<uint8_t>& bytes);

// Whether the bytes have the digest; when not, they are written to
// pinned-actual/NAME in the tests' build folder to look at, and the message
// says so.
::testing::AssertionResult matchesPin(const std::string& name, std::string_view bytes, const std::string& digest);

}  // namespace kestra::test
