#include "entry/knobs_tokens.h"

#include "quote/builder.h"

namespace rillo::entry {

using quote::push_group;
using quote::push_ident;
using quote::push_punct;

TokenStream builder_expression(const ResolvedConfig& config, const TokenStream& root, Span start) {
  TokenStream out = root;
  push_punct(out, "::", start);
  push_ident(out, "runtime", start);
  push_punct(out, "::", start);
  push_ident(out, "Builder", start);
  push_punct(out, "::", start);
  push_ident(out, config.flavor == RuntimeFlavor::CurrentThread ? "new_current_thread" : "new_multi_thread",
             start);
  push_group(out, Delimiter::Parenthesis, {}, start);
  if (config.worker_threads) {
    push_punct(out, ".");
    push_ident(out, "worker_threads");
    TokenStream count;
    quote::push_int(count, *config.worker_threads, "usize");
    push_group(out, Delimiter::Parenthesis, std::move(count));
  }
  if (config.start_paused) {
    push_punct(out, ".");
    push_ident(out, "start_paused");
    TokenStream paused;
    push_ident(paused, *config.start_paused ? "true" : "false");
    push_group(out, Delimiter::Parenthesis, std::move(paused));
  }
  return out;
}

TokenStream block_on_epilogue(TokenStream builder, Span end) {
  TokenStream lints;
  push_ident(lints, "clippy", end);
  push_punct(lints, "::", end);
  push_ident(lints, "expect_used", end);
  push_punct(lints, ",", end);
  push_ident(lints, "clippy", end);
  push_punct(lints, "::", end);
  push_ident(lints, "diverging_sub_expression", end);
  TokenStream allow;
  push_ident(allow, "allow", end);
  push_group(allow, Delimiter::Parenthesis, std::move(lints), end);

  TokenStream block;
  push_ident(block, "return", end);
  quote::push_stream(block, std::move(builder));
  push_punct(block, ".", end);
  push_ident(block, "enable_all", end);
  push_group(block, Delimiter::Parenthesis, {}, end);
  push_punct(block, ".", end);
  push_ident(block, "build", end);
  push_group(block, Delimiter::Parenthesis, {}, end);
  push_punct(block, ".", end);
  push_ident(block, "expect", end);
  TokenStream message;
  quote::push_str(message, "Failed building the Runtime", end);
  push_group(block, Delimiter::Parenthesis, std::move(message), end);
  push_punct(block, ".", end);
  push_ident(block, "block_on", end);
  TokenStream future;
  push_ident(future, "body");
  push_group(block, Delimiter::Parenthesis, std::move(future), end);
  push_punct(block, ";", end);

  TokenStream out;
  push_punct(out, "#", end);
  push_group(out, Delimiter::Bracket, std::move(allow), end);
  push_group(out, Delimiter::Brace, std::move(block), end);
  return out;
}

TokenStream test_preamble() {
  TokenStream path;
  for (const char* segment : {"core", "prelude", "v1", "test"}) {
    push_punct(path, "::");
    push_ident(path, segment);
  }
  TokenStream out;
  push_punct(out, "#");
  push_group(out, Delimiter::Bracket, std::move(path));
  return out;
}

TokenStream body_prologue(TokenStream body, bool for_test, const TokenStream& root, const TokenStream* output) {
  TokenStream out;
  push_ident(out, "let");
  push_ident(out, "body");
  push_punct(out, "=");
  push_ident(out, "async");
  out.append(std::move(body));
  push_punct(out, ";");
  if (!for_test) return out;

  quote::push_stream(out, root);
  push_punct(out, "::");
  push_ident(out, "pin");
  push_punct(out, "!");
  TokenStream pinned;
  push_ident(pinned, "body");
  push_group(out, Delimiter::Parenthesis, std::move(pinned));
  push_punct(out, ";");

  push_ident(out, "let");
  push_ident(out, "body");
  push_punct(out, ":");
  for (const char* segment : {"std", "pin", "Pin"}) {
    push_punct(out, "::");
    push_ident(out, segment);
  }
  push_punct(out, "<");
  push_punct(out, "&");
  push_ident(out, "mut");
  push_ident(out, "dyn");
  for (const char* segment : {"std", "future", "Future"}) {
    push_punct(out, "::");
    push_ident(out, segment);
  }
  push_punct(out, "<");
  push_ident(out, "Output");
  push_punct(out, "=");
  if (output != nullptr) {
    quote::push_stream(out, *output);
  } else {
    push_group(out, Delimiter::Parenthesis, {});
  }
  push_punct(out, ">>");
  push_punct(out, "=");
  push_ident(out, "body");
  push_punct(out, ";");
  return out;
}

}  // namespace rillo::entry
