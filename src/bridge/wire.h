#pragma once

#include "base/platform.h"
#include "base/str.h"

#include "tokens/token_stream.h"

// The byte encoding in which token streams cross between the compiler-side
// crate and the core. rust/wire.rs speaks the same format; change both
// together.
//
//   stream := tree*                         (a top-level stream ends with the buffer)
//   tree   := GROUP delimiter span open close tree* END
//           | IDENT span text | RAW_IDENT span text
//           | PUNCT_ALONE ch span | PUNCT_JOINT ch span
//           | LITERAL span text
//           | ORIGINAL span                 (core to compiler only)
//           | FOREIGN delimiter span open close   (compiler to core only)
//   text   := length bytes                  (UTF-8)
//
// Span handles and lengths are unsigned LEB128 in their shortest form (so
// that a stream has exactly one encoding), at most five bytes, below 2^32; a delimiter is one byte numbered as `Delimiter`; a
// punctuation character is one byte of PUNCT_CHARS (tokens/vocabulary.h). The text of an identifier leaves
// out the `r#` of a raw identifier, and is what the compiler made: ASCII
// letters, digits and `_` in any order and characters beyond ASCII, those
// its lexer recovered from an error included (`r#crate`, `r#_`, the `1a` of
// the lifetime `'1a`), or, not raw, `$crate` (DOLLAR_CRATE); a literal's
// text is its source text.
// ORIGINAL stands for the group of the call's input whose whole span is
// `span`, unchanged: the compiler's side hands that group back as it
// received it, instead of rebuilding it tree by tree. The compiler's side
// may answer it only for a group it sent (in full or as FOREIGN).
//
// FOREIGN is a group sent without its contents: the core gets a foreign
// Group (see Group::foreign) and sends it back as ORIGINAL. The arguments of
// an attribute hold one in place of each group nested past MAX_DEPTH (inside
// MAX_DEPTH groups), which the entry macros report as an argument error.
// Otherwise only the item of an entry macro (MacroDecl::foreign_body) may
// hold one, and only as a direct child of the item's body, the last brace
// group at its top level: the core reads the whole signature, the body's
// top-level trees and its leading inner attributes in full.
// A FOREIGN with the invisible delimiter (NONE) is the rest of the body:
// every top-level tree after its leading inner attributes, none of them a
// `;` with joint spacing, and nothing may follow it. Its `open` and `close`
// are the spans of the first and the last tree of the body's last
// statement (the core splits the statements at the top-level `;` tokens).
namespace rillo::bridge::wire {

enum Tag : uint8_t {
  END = 0x00,
  GROUP = 0x01,
  IDENT = 0x02,
  RAW_IDENT = 0x03,
  PUNCT_ALONE = 0x04,
  PUNCT_JOINT = 0x05,
  LITERAL = 0x06,
  ORIGINAL = 0x07,
  FOREIGN = 0x08,
};

// Groups nested deeper than this are refused on either side of the bridge
// (see MAX_TOKEN_DEPTH; rust/wire.rs has the same value).
inline constexpr uint32_t MAX_DEPTH = MAX_TOKEN_DEPTH;

// The compiler's `$crate` of a `macro_rules!` expansion crosses as an
// identifier with this text; the compiler's side answers it only with the
// input's own identifier of that span handle, span and hygiene kept.
inline constexpr Str DOLLAR_CRATE = "$crate";

}  // namespace rillo::bridge::wire
