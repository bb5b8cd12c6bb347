/*
 * Looks up a colour by phosphor and a phosphor by name in one shared table, so a new entry serves
 * both searches.
 */
#include "platform/phosphor.h"

#include <array>

namespace kestra {
namespace {

struct Entry {
  Phosphor p;
  std::string_view name;
  Rgb colour;
};

constexpr std::array<Entry, 3> kPhosphors{{
    {Phosphor::White, "white", {0xE8, 0xE8, 0xE8}},
    {Phosphor::Green, "green", {0x33, 0xFF, 0x66}},
    {Phosphor::Amber, "amber", {0xFF, 0xB0, 0x00}},
}};

}  // namespace

Rgb phosphorColour(Phosphor p) {
  for (const Entry& e : kPhosphors)
    if (e.p == p) return e.colour;
  // A value the table lacks gets the first entry's colour, white.
  return kPhosphors[0].colour;
}

std::optional<Phosphor> phosphorNamed(std::string_view name) {
  for (const Entry& e : kPhosphors)
    if (e.name == name) return e.p;
  return std::nullopt;
}

}  // namespace kestra
