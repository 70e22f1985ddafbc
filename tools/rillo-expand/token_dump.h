#pragma once

#include <string>

#include "lexer/source_map.h"
#include "tokens/token_stream.h"

namespace rillo::expand {

// The `--tokens` form of a stream: one token tree per line, a group's
// contents indented two spaces deeper than the group:
//   ident TEXT SPAN            (a raw identifier with its `r#`)
//   punct CHAR joint|alone SPAN
//   literal TEXT SPAN
//   group ()|[]|{}|none SPAN   (the span over the whole group)
// SPAN is `LINE:COL-LINE:COL` (1-based, the end exclusive) or `call_site`.
std::string dump_tokens(const TokenStream& stream, const SourceMap& map);

std::string span_text(Span span, const SourceMap& map);

}  // namespace rillo::expand
