// Code page 437 text as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kestra {

std::string cp437ToUtf8(std::string_view text);

}  // namespace kestra
