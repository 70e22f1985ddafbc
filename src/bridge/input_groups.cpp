/*
 * Decides whether a group of a macro's result is still identical to one of its input, so that it
 * can be sent back as a reference. `add` scans encoded input and records where the contents of
 * each group begin; `same` finds the candidate by span handle and compares it with the encoded
 * bytes. Both share the entries, their sorted flag and a byte budget, so all input must be added
 * before the first query that should see it.
 */
#include "bridge/input_groups.h"

#include "base/sort.h"
#include "base/option.h"

#include "bridge/wire.h"
#include "bridge/wire_reader.h"
#include "tokens/tree_walk.h"

namespace rillo::bridge {
namespace {

bool skip_spans(WireReader& in, int count) {
  for (int i = 0; i < count; ++i) {
    if (!in.u32()) return false;
  }
  return true;
}

// Reads one leaf or group header of `in` and says whether it is `tree`;
// for a group, the contents come next.
bool same_head(WireReader& in, const TokenTree& tree) {
  Option<uint8_t> tag = in.byte();
  if (!tag) return false;
  if (const Group* group = tree.group()) {
    Option<uint8_t> delimiter = in.byte();
    Option<uint32_t> span = in.u32();
    // A foreign group is compared by its header alone, as the encoded input carries no contents
    // for it.
    return *tag == (group->is_foreign() ? wire::FOREIGN : wire::GROUP) && delimiter == static_cast<uint8_t>(group->delimiter()) &&
           span == group->span().handle() && skip_spans(in, 2);
  }
  if (const Ident* ident = tree.ident()) {
    if (*tag != (ident->raw ? wire::RAW_IDENT : wire::IDENT)) return false;
    Option<uint32_t> span = in.u32();
    return span == ident->span.handle() && in.text() == Str(ident->text);
  }
  if (const Punct* punct = tree.punct()) {
    if (*tag != (punct->spacing == Spacing::Joint ? wire::PUNCT_JOINT : wire::PUNCT_ALONE)) return false;
    Option<uint8_t> ch = in.byte();
    return ch == static_cast<uint8_t>(punct->ch) && in.u32() == punct->span.handle();
  }
  const Literal* literal = tree.literal();
  if (literal == nullptr || *tag != wire::LITERAL) return false;
  Option<uint32_t> span = in.u32();
  return span == literal->span.handle() && in.text() == Str(literal->text);
}

}  // namespace

void InputGroups::add(Str bytes) {
  // Bounds the total work of all comparisons: 1000 bytes of input allow 2000 bytes of reading,
  // however often nested groups are tried again.
  budget_ += 2 * bytes.size();
  WireReader in(bytes);
  while (Option<uint8_t> tag = in.byte()) {
    switch (*tag) {
      case wire::GROUP: {
        Option<uint8_t> delimiter = in.byte();
        Option<uint32_t> span = in.u32();
        if (!delimiter || !span || !skip_spans(in, 2)) return;
        // Handles 5, 9, 7 clear the flag at 7; the sorting waits until a query needs it.
        if (!entries_.empty() && entries_.back().handle >= *span) sorted_ = false;
        // The view runs on past the group's own END to the end of `bytes`; the walk in `same`
        // determines where the comparison stops.
        entries_.push_back({*span, *delimiter, bytes.substr(in.pos())});
        break;
      }
      case wire::FOREIGN:  // no contents to compare; it goes back as a reference anyway
        if (!in.byte() || !skip_spans(in, 3)) return;
        break;
      // Groups are recorded flat, nested ones too, so no stack is needed to match an END with its
      // header.
      case wire::END:
        break;
      case wire::IDENT:
      case wire::RAW_IDENT:
      case wire::LITERAL:
        if (!in.u32() || !in.text()) return;
        break;
      case wire::PUNCT_ALONE:
      case wire::PUNCT_JOINT:
        if (!in.byte() || !in.u32()) return;
        break;
      default:
        return;
    }
  }
}

bool InputGroups::same(const Group& group) {
  const uint32_t handle = group.span().handle();
  // Handle 0 is the call site and so cannot identify one group.
  if (handle == 0 || entries_.empty()) return false;
  if (!sorted_) {
    stable_sort(entries_, [](const Entry& a, const Entry& b) { return a.handle < b.handle; });
    sorted_ = true;
  }
  const Entry* found = entries_.data() + partition_point(entries_.data(), entries_.size(),
                                                         [&](const Entry& entry) { return entry.handle < handle; });
  if (found == entries_.end() || found->handle != handle) return false;
  // Sorting put equal handles side by side, so one look at the next entry is enough. A reference
  // by such a handle would be ambiguous.
  if (found + 1 != entries_.end() && (found + 1)->handle == handle) return false;  // shared handle
  if (found->delimiter != static_cast<uint8_t>(group.delimiter())) return false;

  // Walks the group's trees and the input's bytes side by side; iterative.
  // Whatever a comparison reads, matched or not, comes off the budget.
  TreeWalk walk(group.stream());
  // Cutting the view at the budget makes running out look like the end of the input: the
  // comparison fails and the group is written in full.
  WireReader in(found->contents.substr(0, budget_));
  bool same = true;
  while (same) {
    TreeWalk::Step step = walk.next();
    if (!step) break;
    if (step.tree == nullptr) {
      // Where the walk leaves a stream the input must have its END, so a group that lost its last
      // trees does not match.
      same = in.byte() == wire::END;
      continue;
    }
    same = same_head(in, *step.tree);
    const Group* inner = step.tree->group();
    if (inner != nullptr && !inner->is_foreign()) walk.enter(*inner);
  }
  // Cannot go below zero, as the reader saw at most `budget_` bytes.
  budget_ -= in.pos();
  return same;
}

}  // namespace rillo::bridge
