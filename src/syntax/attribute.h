#pragma once

#include "base/option.h"
#include "base/vec.h"

#include "diag/result.h"
#include "syntax/cursor.h"
#include "syntax/meta.h"
#include "tokens/token_stream.h"

namespace rillo::syntax {

enum class AttrStyle : uint8_t { Outer, Inner };

// `#[…]` or `#![…]`. The bracket group is kept as it was read, so the
// attribute prints back exactly, delimiter spans included; `meta` is what it
// holds, read through an `unsafe(…)` wrapper if there is one.
class Attribute {
 public:
  Attribute(Punct pound, Option<Punct> bang, Group brackets, Meta meta, bool is_unsafe);
  // Moves and destruction defined once in attribute.cpp, as Path's are.
  Attribute(const Attribute& other) = default;
  Attribute(Attribute&& other) noexcept;
  Attribute& operator=(const Attribute& other) = default;
  Attribute& operator=(Attribute&& other) noexcept;
  ~Attribute();

  AttrStyle style() const { return bang_ ? AttrStyle::Inner : AttrStyle::Outer; }
  const Punct& pound() const { return pound_; }
  const Punct* bang() const { return bang_ ? &*bang_ : nullptr; }
  const Group& brackets() const { return brackets_; }
  const Meta& meta() const { return meta_; }
  const Path& path() const { return meta_.path; }
  // `#[unsafe(…)]`.
  bool is_unsafe() const { return is_unsafe_; }

  // Drops the `!`: the attribute then prints as an outer one.
  void set_outer();

  void to_tokens(TokenStream& out) const;

 private:
  Punct pound_;
  Option<Punct> bang_;
  Group brackets_;
  Meta meta_;
  bool is_unsafe_;
};

// Whether an outer or an inner attribute starts at the cursor.
bool at_outer_attribute(const Cursor& cursor);
bool at_inner_attribute(const Cursor& cursor);

// One attribute of the given style at the cursor; the cursor moves past it
// on success only.
Result<Attribute> parse_attribute(Cursor& cursor, AttrStyle style);

// Every attribute of the style that follows, in order.
Result<Vec<Attribute>> parse_attributes(Cursor& cursor, AttrStyle style);

}  // namespace rillo::syntax
