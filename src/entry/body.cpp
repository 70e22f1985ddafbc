/*
 * Prints a borrowed body back as tokens by joining its statements into one brace group.
 */
#include "entry/body.h"

namespace rillo::entry {

void Body::to_tokens(TokenStream& out) const {
  TokenStream inner;
  // Summing first lets one reserve cover every append.
  std::size_t size = 0;
  for (const TokenStream& statement : statements) size += statement.size();
  inner.reserve(size);
  for (const TokenStream& statement : statements) inner.append(statement);
  out.push_back(Group(Delimiter::Brace, std::move(inner), brace_span.whole));
}

}  // namespace rillo::entry
