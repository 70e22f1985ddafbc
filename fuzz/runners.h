#pragma once

#include <cstdint>
#include <span>

#include "properties.h"

// One fuzz input of each target, as a function that gives the first violated
// property, so that unit tests can replay the inputs the fuzzers found.
namespace rillo::fuzz {

using Bytes = std::span<const std::uint8_t>;

// Token trees built from the bytes, fed to every macro of the table, and
// through the bridge's encoder and decoder and back.
Violation run_trees(Bytes bytes);

// The bytes as source text, through the lexer.
Violation run_lexer(Bytes bytes);

// Attribute arguments up to the first NUL byte, the item after it (all of
// it when there is none), lexed with one source map and fed to every macro.
Violation run_macros(Bytes bytes);

// The bytes as the bridge's wire encoding: decoded, encoded and decoded
// again to the same stream; and through the C ABI as the item (and as the
// arguments, which may hold groups past the bound as foreign groups) of every macro, whose answer must then decode, and whose only
// failures may be a panic of a function-like macro or the refusal of bytes
// the decoder refused too.
Violation run_decoder(Bytes bytes);

}  // namespace rillo::fuzz
