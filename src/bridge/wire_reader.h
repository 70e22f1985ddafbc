#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rillo::bridge {

// Reads the fields of the wire encoding (wire.h) off a byte string. Every
// read is bounds-checked and gives nothing when the bytes run out or a
// number is not in its one canonical form.
class WireReader {
 public:
  explicit WireReader(std::string_view bytes) : bytes_(bytes) {}

  bool at_end() const { return pos_ == bytes_.size(); }
  std::size_t pos() const { return pos_; }

  // The next byte, not consumed; the reader must not be at its end.
  std::uint8_t peek() const { return static_cast<std::uint8_t>(bytes_[pos_]); }

  std::optional<std::uint8_t> byte() {
    if (at_end()) return std::nullopt;
    return static_cast<std::uint8_t>(bytes_[pos_++]);
  }

  std::optional<std::uint32_t> u32() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      std::optional<std::uint8_t> b = byte();
      if (!b) return std::nullopt;
      // The fifth byte may only hold the top four bits of the value.
      if (shift == 28 && (*b & 0xf0) != 0) return std::nullopt;
      value |= static_cast<std::uint32_t>(*b & 0x7f) << shift;
      if ((*b & 0x80) == 0) {
        // The shortest form only, so that every stream has one encoding.
        if (shift > 0 && *b == 0) return std::nullopt;
        return value;
      }
    }
    return std::nullopt;
  }

  // A length, then that many bytes.
  std::optional<std::string_view> text() {
    std::optional<std::uint32_t> length = u32();
    if (!length || *length > bytes_.size() - pos_) return std::nullopt;
    std::string_view text = bytes_.substr(pos_, *length);
    pos_ += *length;
    return text;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

}  // namespace rillo::bridge
