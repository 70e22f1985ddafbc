#include "entry/lower_case.h"

#include <array>
#include <cstdint>

namespace rillo::entry {
namespace {

// Upper-case ranges and where they map: every code point of [first, last]
// (with `every` = 2, every other one from `first`) moves by `delta`. Covers
// the cased letters of the Latin, Greek, Cyrillic, Armenian, Georgian,
// Glagolitic and Deseret scripts and the letter-like symbols; other
// characters, and the rare mappings that are not a plain shift, are kept.
struct CaseRange {
  char32_t first;
  char32_t last;
  std::int32_t delta;
  std::uint8_t every;
};

constexpr std::array<CaseRange, 37> UPPER_RANGES{{
    {0x41, 0x5A, 32, 1},        {0xC0, 0xD6, 32, 1},        {0xD8, 0xDE, 32, 1},
    {0x100, 0x12F, 1, 2},       {0x132, 0x137, 1, 2},       {0x139, 0x148, 1, 2},
    {0x14A, 0x177, 1, 2},       {0x178, 0x178, -121, 1},    {0x179, 0x17E, 1, 2},
    {0x386, 0x386, 38, 1},      {0x388, 0x38A, 37, 1},      {0x38C, 0x38C, 64, 1},
    {0x38E, 0x38F, 63, 1},      {0x391, 0x3A1, 32, 1},      {0x3A3, 0x3AB, 32, 1},
    {0x400, 0x40F, 80, 1},      {0x410, 0x42F, 32, 1},      {0x460, 0x481, 1, 2},
    {0x48A, 0x4BF, 1, 2},       {0x4C0, 0x4C0, 15, 1},      {0x4C1, 0x4CE, 1, 2},
    {0x4D0, 0x52F, 1, 2},       {0x531, 0x556, 48, 1},      {0x10A0, 0x10C5, 7264, 1},
    {0x1E00, 0x1E95, 1, 2},     {0x1E9E, 0x1E9E, -7615, 1}, {0x1EA0, 0x1EFF, 1, 2},
    {0x2126, 0x2126, -7517, 1}, {0x212A, 0x212A, -8383, 1}, {0x212B, 0x212B, -8262, 1},
    {0x2160, 0x216F, 16, 1},    {0x24B6, 0x24CF, 26, 1},    {0x2C00, 0x2C2F, 48, 1},
    {0xFF21, 0xFF3A, 32, 1},    {0x10400, 0x10427, 40, 1},  {0x104B0, 0x104D3, 40, 1},
    {0x1E900, 0x1E921, 34, 1},
}};

char32_t lower(char32_t c) {
  for (const CaseRange& range : UPPER_RANGES) {
    if (c < range.first || c > range.last) continue;
    if ((c - range.first) % range.every != 0) return c;
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + range.delta);
  }
  return c;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The length of the UTF-8 sequence that starts with `lead`, or 0 if `lead`
// cannot start one.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

std::string lower_case(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    auto lead = static_cast<unsigned char>(name[i]);
    std::size_t length = sequence_length(lead);
    if (length == 0 || i + length > name.size()) {
      out += name[i++];  // not UTF-8: kept as it is
      continue;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(name[i + k]) & 0x3F);
    if (c == 0x130) {
      out += "i\xCC\x87";  // İ lowers to i and a combining dot above
    } else {
      append_utf8(out, lower(c));
    }
    i += length;
  }
  return out;
}

}  // namespace rillo::entry
