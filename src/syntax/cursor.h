#pragma once

#include "base/platform.h"
#include "base/option.h"
#include "base/string.h"
#include "base/str.h"
#include "base/vec.h"

#include "diag/macro_error.h"
#include "diag/result.h"
#include "tokens/token_stream.h"

namespace rillo::syntax {

// Nesting deeper than this is refused with NESTING_MESSAGE rather than risking
// the stack; no hand-written Rust comes near it. It is below the trees' bound
// (MAX_TOKEN_DEPTH, 2048) because the parsers recurse once per level of
// syntax: bench/stack/run.sh measures about 2.2 to 2.8 KiB a level of nested
// patterns at -O1 (build.rs's flag for cargo's default proc-macro builds) and
// 3 to 4.9 KiB at -O0, so 2048 levels would take 5 to 10 of the 8 MiB that
// rustc and rust-analyzer give an expansion, and 256 levels take at most 1.3.
// `select!`'s pattern helper answers a pattern past it with a message.
inline constexpr int MAX_NESTING = 256;
inline constexpr Str NESTING_MESSAGE = "nesting too deep";

// A flattened view of a stream: one entry per token tree, a group's entry
// followed by its contents and an end entry. The stream must outlive it and
// is never changed; beside it the entries keep what parses found out about
// invisible groups (Entry::is_type), filled in as they ask.
class TokenBuffer {
 public:
  explicit TokenBuffer(const TokenStream& stream);

  struct Entry {
    const TokenTree* tree;  // null for an end entry
    uint32_t end;      // for a group: the index of its end entry
    // For an invisible group, once a parse has asked: whether its contents
    // are exactly one type (see Cursor::invisible_is_type).
    mutable uint8_t is_type = UNKNOWN;
  };
  static constexpr uint8_t UNKNOWN = 0, NO = 1, YES = 2;
  const Vec<Entry>& entries() const { return entries_; }

 private:
  Vec<Entry> entries_;
};

// A position in a TokenBuffer, bounded by the end of the stream or group it
// reads. Invisible groups are transparent: their tokens read as if they stood
// in place of the group. Copying a cursor is cheap; a parse that must guess
// works on a copy and assigns it back when it succeeds.
class Cursor {
 public:
  // Reads the whole buffer; running out of tokens is reported at the call site.
  explicit Cursor(const TokenBuffer& buffer);

  bool eof() const;
  // The next token tree, or null at the end of the scope.
  const TokenTree* peek() const;
  // The tree n places ahead (0 is peek()), or null past the end.
  const TokenTree* peek_nth(size_t n) const;
  // Moves past the next tree (a group as a whole).
  void bump();

  // Lookahead helpers on the next tree; none of them moves the cursor.
  bool at_punct(char ch) const;
  // `chars` as punctuation, each joint to the next (`::`, `..=`, `->`).
  bool at_joint_puncts(Str chars) const;
  bool at_keyword(Str word) const;  // a non-raw identifier
  const Ident* at_ident() const;
  const Literal* at_literal() const;
  const Group* at_group(Delimiter delimiter) const;
  const Group* at_any_group() const;

  // The next tree when it is that punctuation character, or that non-raw
  // identifier; the cursor moves past it. Nothing, and no move, otherwise.
  Option<Punct> eat_punct(char ch);
  Option<Ident> eat_keyword(Str word);

  // A cursor over the contents of the group that is next (which must be one);
  // its end is reported at the group's closing delimiter.
  Cursor enter_group() const;

  // The trees from here up to `end`, a copy of this cursor moved forward
  // within the same scope; a node keeps these as the tokens it was read from.
  // Unlike verbatim_until, an invisible group that begins here and ends
  // before `end` is kept as a group, so a node read over a whole fragment
  // (a `$t:ty`) prints it as the fragment it was.
  TokenStream tokens_until(const Cursor& end) const;
  // The same, except that an invisible group this cursor already stands
  // inside is not taken back: only groups that lie wholly in between are kept
  // whole. For tokens kept as they stood inside a node whose own enclosing
  // invisible groups the parse looked through.
  TokenStream verbatim_until(const Cursor& end) const;

  // The invisible group that begins at the next token (a fragment that a
  // declarative macro substituted), or null; not the group this cursor reads
  // the contents of. Its tokens read as part of the stream all the same; a
  // parse that must take the fragment as one unit reads it through
  // enter_invisible() and goes on from after_invisible().
  const Group* at_invisible_start() const;
  Cursor enter_invisible() const;
  Cursor after_invisible() const;
  // What a parse found and recorded of the invisible group at
  // at_invisible_start(): whether its contents are exactly one type. Kept in
  // the buffer, so that the question is answered once per group however
  // often a parse that guesses comes back to it.
  Option<bool> invisible_is_type() const;
  void record_invisible_is_type(bool is_type) const;

  // The span an error about the next token points at: a token's own span,
  // the opening delimiter of a group, or at the end the scope's end span.
  Span span() const;
  // An error about the next token: "msg" at it, or at the end
  // "unexpected end of input, msg" at the scope's end span.
  MacroError error(Str message) const;

 private:
  Cursor(const Vec<TokenBuffer::Entry>* entries, uint32_t pos, uint32_t end, Span end_span);
  // Steps into invisible groups and out of their ends, so that pos names a
  // real tree or the end of the scope.
  void settle();
  TokenStream trees_between(uint32_t pos, const Cursor& end) const;

  const Vec<TokenBuffer::Entry>* entries_;
  uint32_t pos_;
  uint32_t end_;
  Span end_span_;
};

// "unexpected token" at the first tree left over, if any.
Status expect_end(const Cursor& cursor);

// NESTING_MESSAGE at the next token when `depth`, the syntax a parse is
// inside of, passes MAX_NESTING.
Status check_depth(const Cursor& cursor, int depth);

}  // namespace rillo::syntax
