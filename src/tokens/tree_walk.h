#pragma once

#include "base/platform.h"
#include "base/vec.h"

#include "tokens/token_stream.h"

namespace rillo {

// A depth-first walk over a stream's trees in source order that never
// recurses: it keeps one frame on the heap for each stream entered, so that
// no nesting exhausts the stack, whatever the stack budget of its caller. The
// caller decides at each group whether to enter it, and is told when the
// trees of each stream entered run out.
//
//   TreeWalk walk(stream);
//   while (TreeWalk::Step step = walk.next()) {
//     if (step.tree == nullptr) { …the end of step.left's trees (null: the top level's)…; continue; }
//     if (const Group* group = step.tree->group()) walk.enter(*group);
//   }
class TreeWalk {
 public:
  struct Step {
    const TokenTree* tree = nullptr;  // the next tree; null at the end of a stream
    const Group* left = nullptr;      // at the end of a stream: its group, null for the top level
    size_t mark = 0;             // at the end of a stream: the mark it was entered with
    bool done = false;                // the top-level stream has ended too
    explicit operator bool() const { return !done; }
  };

  explicit TreeWalk(const TokenStream& stream, size_t mark = 0) {
    // Room for the nesting that code usually has: one allocation, not one
    // at each new power of two.
    frames_.reserve(16);
    frames_.push_back({&stream, nullptr, 0, mark});
  }

  Step next() {
    if (frames_.empty()) return Step{nullptr, nullptr, 0, true};
    Frame& frame = frames_.back();
    if (frame.index == frame.stream->size()) {
      Step end{nullptr, frame.group, frame.mark, false};
      frames_.pop_back();
      return end;
    }
    return Step{&(*frame.stream)[frame.index++], nullptr, 0, false};
  }

  // The trees of `group`, the tree next() gave last, come next; the end of
  // them brings `mark` back.
  void enter(const Group& group, size_t mark = 0) { frames_.push_back({&group.stream(), &group, 0, mark}); }

  // The streams entered and not yet ended, the top level included.
  size_t depth() const { return frames_.size(); }

  // The tree after the one next() gave last, in the same stream; null when
  // that was the stream's last. Not after enter().
  const TokenTree* following() const {
    const Frame& frame = frames_.back();
    return frame.index < frame.stream->size() ? &(*frame.stream)[frame.index] : nullptr;
  }

 private:
  struct Frame {
    const TokenStream* stream;
    const Group* group;
    size_t index;
    size_t mark;
  };
  Vec<Frame> frames_;
};

}  // namespace rillo
