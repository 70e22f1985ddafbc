#pragma once

#include "base/platform.h"
#include "base/str.h"
#include "base/vec.h"

#include "tokens/token_stream.h"

namespace rillo::bridge {

// The groups of a call's encoded input streams, found by the handle of their
// whole span, so that an output group that is one of them, unchanged, can
// cross back as a reference (wire::ORIGINAL) instead of tree by tree.
class InputGroups {
 public:
  // Indexes the groups of `bytes`, an input stream that decode() accepted.
  // The bytes must outlive this object.
  void add(Str bytes);

  // True when `group` has the delimiter, the whole span and exactly the
  // trees, spans included, of the one input group with its whole span
  // handle (the delimiters' own spans are not compared: the compiler's side
  // cannot give a new group any but the whole span). False for the call
  // site, for a handle that several input groups share, and once the
  // comparisons have read twice the input: the work stays linear.
  bool same(const Group& group);

 private:
  struct Entry {
    uint32_t handle;
    uint8_t delimiter;
    Str contents;  // from the group's first content byte on
  };
  Vec<Entry> entries_;  // sorted by handle once `same` is asked
  bool sorted_ = true;
  size_t budget_ = 0;  // bytes the comparisons may still read
};

}  // namespace rillo::bridge
