#pragma once

#include "base/platform.h"
#include "base/option.h"
#include "base/str.h"

namespace rillo::bridge {

// Reads the fields of the wire encoding (wire.h) off a byte string. Every
// read is bounds-checked and gives nothing when the bytes run out or a
// number is not in its one canonical form.
class WireReader {
 public:
  explicit WireReader(Str bytes) : bytes_(bytes) {}

  bool at_end() const { return pos_ == bytes_.size(); }
  size_t pos() const { return pos_; }

  // The next byte, not consumed; the reader must not be at its end.
  uint8_t peek() const { return static_cast<uint8_t>(bytes_[pos_]); }

  Option<uint8_t> byte() {
    if (at_end()) return NONE;
    return static_cast<uint8_t>(bytes_[pos_++]);
  }

  Option<uint32_t> u32() {
    uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      Option<uint8_t> b = byte();
      if (!b) return NONE;
      // The fifth byte may only hold the top four bits of the value.
      if (shift == 28 && (*b & 0xf0) != 0) return NONE;
      value |= static_cast<uint32_t>(*b & 0x7f) << shift;
      if ((*b & 0x80) == 0) {
        // The shortest form only, so that every stream has one encoding.
        if (shift > 0 && *b == 0) return NONE;
        return value;
      }
    }
    return NONE;
  }

  // A length, then that many bytes.
  Option<Str> text() {
    Option<uint32_t> length = u32();
    if (!length || *length > bytes_.size() - pos_) return NONE;
    Str text = bytes_.substr(pos_, *length);
    pos_ += *length;
    return text;
  }

 private:
  Str bytes_;
  size_t pos_ = 0;
};

}  // namespace rillo::bridge
