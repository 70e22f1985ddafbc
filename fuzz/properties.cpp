/*
 * Judges lexer and macro results by rules that must hold for arbitrary input, and answers with a
 * text describing the first broken rule, or with nothing. Trees are compared as flat lists of
 * open, close and leaf events, so deep nesting costs no call stack here. For an attribute macro
 * the compile errors are found first, then what remains is held against the item, and a changed
 * function must carry the body's statements exactly once. For the pattern cleaner and the output
 * enum the result is checked against the input or against text built from it. Events hold pointers
 * into the streams they came from, so a stream must outlive its events.
 */
#include "properties.h"

#include <array>
#include <string_view>
#include <unordered_set>

#include "diag/macro_panic.h"
#include "lexer/lexer.h"
#include "tokens/print.h"
#include "tokens/tree_walk.h"

namespace rillo::fuzz {
namespace {

// The kind of `a` picks the comparison, and `b` must be of the same kind. A group in `a` gives
// false, so callers compare groups separately. `ignore_spacing` affects punctuation only; the
// character and the span must still agree.
bool leaf_equal(const TokenTree& a, const TokenTree& b, bool ignore_spacing) {
  if (const Punct* pa = a.punct()) {
    const Punct* pb = b.punct();
    return pb != nullptr && pa->ch == pb->ch && pa->span == pb->span &&
           (ignore_spacing || pa->spacing == pb->spacing);
  }
  if (const Ident* ia = a.ident()) {
    const Ident* ib = b.ident();
    return ib != nullptr && *ia == *ib;
  }
  if (const Literal* la = a.literal()) {
    const Literal* lb = b.literal();
    return lb != nullptr && *la == *lb;
  }
  return false;
}

bool open_equal(const Group& a, const Group& b) {
  return a.delimiter() == b.delimiter() && a.span() == b.span() && a.span_open() == b.span_open() &&
         a.span_close() == b.span_close();
}

// The kinds are compared before any tree is touched, because a Close event has a null tree. Two
// Close events are equal as they stand: what they close was already compared at the matching Open.
bool event_equal(const Event& a, const Event& b, bool ignore_spacing) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Event::Open: return open_equal(*a.tree->group(), *b.tree->group());
    case Event::Close: return true;
    case Event::Leaf: return leaf_equal(*a.tree, *b.tree, ignore_spacing);
  }
  return false;
}

// Equality of two runs of top-level trees; `;` at the top level may differ in
// spacing (the statement splitter re-creates it alone).
bool same_statements(const TokenStream& a, std::size_t a_from, const TokenStream& b) {
  // The subtraction is unsigned, so `a_from` must not exceed `a.size()`. `b` is taken from its
  // start and must hold exactly the trees that `a` has left.
  if (a.size() - a_from != b.size()) return false;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const TokenTree& x = a[a_from + i];
    const TokenTree& y = b[i];
    // A leaf facing a group lands here too and is unequal, since `leaf_equal` has no case for a
    // group on either side.
    if (x.group() == nullptr || y.group() == nullptr) {
      if (!leaf_equal(x, y, is_punct(x, ';'))) return false;
      continue;
    }
    if (!open_equal(*x.group(), *y.group())) return false;
    // Below the top level spacing must match exactly, even for `;`: only the top-level ones may be
    // re-created.
    auto ex = flatten(x.group()->stream());
    auto ey = flatten(y.group()->stream());
    if (ex.size() != ey.size()) return false;
    for (std::size_t k = 0; k < ex.size(); ++k) {
      if (!event_equal(ex[k], ey[k], false)) return false;
    }
  }
  return true;
}

std::string describe(const TokenStream& stream) {
  // The whole stream is printed first and cut afterwards, so the cut at 400 bytes shortens the
  // message but not the work.
  std::string text = to_string(stream);
  if (text.size() > 400) text = text.substr(0, 400) + "…";
  return "`" + text + "`";
}

// Whether the eight trees from `i` are a generated compile error; a shared
// span over the seven leading tokens marks one of ours.
enum class Form { None, Ok, Malformed };

// None means that the seven leading tokens are not there or do not share one span, so similar
// tokens with mixed spans are left alone. Once those seven match, every further deviation is
// Malformed. The bound is seven trees and not eight so that a header at the very end of a stream,
// with no group after it, is reported as Malformed instead of being overlooked.
Form error_form_at(const TokenStream& s, std::size_t i) {
  if (i + 7 > s.size()) return Form::None;
  const Punct* p0 = s[i].punct();
  if (p0 == nullptr || p0->ch != ':') return Form::None;
  Span span = p0->span;
  const char* shape[] = {":", ":", "core", ":", ":", "compile_error", "!"};
  for (std::size_t k = 0; k < 7; ++k) {
    const TokenTree& t = s[i + k];
    if (t.span() != span) return Form::None;
    std::string_view want = shape[k];
    // The one-character entries of `shape` are punctuation, the longer ones are words.
    if (want.size() == 1) {
      const Punct* p = t.punct();
      if (p == nullptr || p->ch != want[0]) return Form::None;
    } else if (!is_keyword(t, want)) {
      return Form::None;
    }
  }
  // From here on it is one of ours, and it must be exact.
  if (s[i].punct()->spacing != Spacing::Joint || s[i + 1].punct()->spacing != Spacing::Alone ||
      s[i + 3].punct()->spacing != Spacing::Joint || s[i + 4].punct()->spacing != Spacing::Alone ||
      s[i + 6].punct()->spacing != Spacing::Alone || i + 8 > s.size()) {
    return Form::Malformed;
  }
  // The eighth tree exists here, as the condition above has already turned away a stream that ends
  // after the `!`.
  const Group* group = s[i + 7].group();
  if (group == nullptr || group->delimiter() != Delimiter::Brace || group->stream().size() != 1) {
    return Form::Malformed;
  }
  const Literal* message = group->stream()[0].literal();
  // The length is tested as well as the ends, because in a text of a single `"` the first and the
  // last character are the same one.
  if (message == nullptr || message->text.size() < 2 || message->text.front() != '"' ||
      message->text.back() != '"' || message->span != group->span() ||
      group->span_open() != group->span() || group->span_close() != group->span()) {
    return Form::Malformed;
  }
  return Form::Ok;
}

// Every stream of a tree, the top one first, without recursion.
template <class Visit>
void for_each_stream(const TokenStream& top, Visit&& visit) {
  // The pointers lead into `top`, which must stay alive and unchanged during the walk. The visitor
  // gets the original streams and not copies, so it may recognise one by its address, as
  // `scan_errors` does with the top one.
  std::vector<const TokenStream*> pending{&top};
  while (!pending.empty()) {
    const TokenStream* s = pending.back();
    pending.pop_back();
    visit(*s);
    for (const TokenTree& t : *s) {
      if (const Group* g = t.group()) pending.push_back(&g->stream());
    }
  }
}

// The last tree of a stream as the item parser sees it: invisible groups are
// looked through and empty ones skipped. Null when there is none.
const TokenTree* last_visible_tree(const TokenStream& stream) {
  const TokenStream* s = &stream;
  // Each entry is a stream and the number of its trees not looked at yet, counted down from the
  // end. For `a` followed by an empty invisible group, that group is entered, found empty and
  // popped, and `a` is the answer.
  std::vector<std::pair<const TokenStream*, std::size_t>> stack{{s, s->size()}};
  while (!stack.empty()) {
    auto& [cur, n] = stack.back();
    if (n == 0) {
      stack.pop_back();
      continue;
    }
    // The count drops before a group is pushed, so the outer stream resumes at the tree before it.
    // `cur` and `n` refer into the vector and may dangle after the push, which is why the loop
    // goes round at once and binds them anew.
    const TokenTree& t = (*cur)[--n];
    const Group* g = t.group();
    if (g != nullptr && g->delimiter() == Delimiter::None) {
      stack.push_back({&g->stream(), g->stream().size()});
      continue;
    }
    return &t;
  }
  return nullptr;
}

// The span handles a tree carries: one, or three for a group.
std::array<std::uint32_t, 3> spans_of(const TokenTree& tree) {
  if (const Group* g = tree.group()) return {g->span().handle(), g->span_open().handle(), g->span_close().handle()};
  std::uint32_t h = tree.span().handle();
  // A leaf repeats its one handle to fill the array. The repeats do no harm, since callers only
  // look handles up or insert them into a set.
  return {h, h, h};
}

void add_spans(const TokenTree& tree, std::unordered_set<std::uint32_t>& spans) {
  for (std::uint32_t h : spans_of(tree)) spans.insert(h);
}

// The statement property of a rewritten function; `body` is the item's body.
Violation check_statements(const Group& body, const TokenStream& rewritten) {
  const TokenStream& contents = body.stream();
  std::size_t from = 0;
  // Inner attributes are passed over three trees at a time: `#`, `!` and the bracket group. For
  // `#![a] x;` the statements start at index 3.
  while (from + 2 < contents.size() && is_punct(contents[from], '#') && is_punct(contents[from + 1], '!') &&
         contents[from + 2].group() != nullptr &&
         contents[from + 2].group()->delimiter() == Delimiter::Bracket) {
    from += 3;
  }
  // Invisible groups at the top of a body make the statement boundaries a
  // matter of the parser's view; the rest of the checks still apply.
  for (std::size_t i = 0; i < contents.size(); ++i) {
    const Group* g = contents[i].group();
    if (g != nullptr && g->delimiter() == Delimiter::None) return std::nullopt;
  }
  TokenStream statements;
  for (std::size_t i = from; i < contents.size(); ++i) statements.push_back(contents[i]);

  // The first and last token of the last statement lend their spans to
  // generated tokens.
  std::size_t last_start = from;
  for (std::size_t i = from; i < contents.size(); ++i) {
    // A `;` starts a new last statement only if something follows it. In `a; b;` the `;` at index
    // 1 moves `last_start` to 2, while the one at index 3 ends the body and moves nothing, so the
    // spans of `b` and of the final `;` count as borrowed.
    if (is_punct(contents[i], ';') && i + 1 < contents.size()) last_start = i + 1;
  }
  std::unordered_set<std::uint32_t> borrowed;
  // With no statements at all `last_start` equals the size, and nothing may be borrowed.
  if (last_start < contents.size()) {
    borrowed.insert(contents[last_start].span().handle());
    borrowed.insert(contents.back().span().handle());
  }

  // Spans at every depth of the statements are gathered, so a token copied out of a nested group
  // is noticed too.
  std::unordered_set<std::uint32_t> statement_spans;
  for (const Event& e : flatten(statements)) {
    if (e.tree != nullptr) add_spans(*e.tree, statement_spans);
  }

  std::size_t found = 0;
  bool top_level = false;
  std::string leak;
  std::vector<const TokenStream*> pending{&rewritten};
  while (!pending.empty()) {
    const TokenStream* s = pending.back();
    pending.pop_back();
    for (const TokenTree& t : *s) {
      const Group* g = t.group();
      // The group that holds the statements must be a brace group with the span of the original
      // body. The cheap tests come first, as comparing the statements flattens their groups.
      if (g != nullptr && g->delimiter() == Delimiter::Brace && g->span() == body.span() &&
          same_statements(contents, from, g->stream())) {
        ++found;
        // A rewrite wraps the statements in a body of its own; finding them
        // at the top means the item itself came back, changed.
        if (s == &rewritten) top_level = true;
        // The group is not entered, since its tokens carry the statements' spans rightly and would
        // each count as a leak.
        continue;  // the statements themselves
      }
      for (std::uint32_t h : spans_of(t)) {
        // Only the first leaked tree is kept for the message; a borrowed span may appear anywhere.
        if (statement_spans.count(h) != 0 && borrowed.count(h) == 0 && leak.empty()) {
          leak = to_string(t);
        }
      }
      if (g != nullptr) pending.push_back(&g->stream());
    }
  }
  // The count is judged before the leak: if the statements were not recognised, their own tokens
  // have been walked and would show up as leaks, which would hide the real difference.
  if (found != 1) {
    return "the rewritten function holds the body's statements " + std::to_string(found) +
           " times instead of once: " + describe(rewritten);
  }
  if (top_level) return "the item came back changed: " + describe(rewritten);
  if (!leak.empty()) {
    return "a statement token appears outside the body's statements: `" + leak + "` in " +
           describe(rewritten);
  }
  return std::nullopt;
}

// The input of the pattern cleaner, with invisible groups dissolved, as the
// trees of its top level.
bool top_level_has_separator(const TokenStream& input) {
  // A path's generic arguments (`t::<A, B>`) are no group: their commas
  // separate nothing at the top level. Angle brackets are counted across
  // the invisible groups, as the parser reads through them; the `>` of `->`
  // closes none.
  std::vector<const TokenTree*> trees;
  std::vector<const TokenStream*> pending{&input};
  // Runs in step with `pending`: for each open stream, the index of the tree to read next. Both
  // are pushed and popped together.
  std::vector<std::size_t> next{0};
  while (!pending.empty()) {
    const TokenStream& s = *pending.back();
    if (next.back() == s.size()) {
      pending.pop_back();
      next.pop_back();
      continue;
    }
    // The index moves on before a group is pushed, so the outer stream continues after that group.
    const TokenTree& t = s[next.back()++];
    const Group* g = t.group();
    if (g != nullptr && g->delimiter() == Delimiter::None) {
      pending.push_back(&g->stream());
      next.push_back(0);
    } else {
      trees.push_back(&t);
    }
  }
  int angles = 0;
  for (std::size_t i = 0; i < trees.size(); ++i) {
    const TokenTree& t = *trees[i];
    // Only a `-` that is joint with the `>` makes an arrow; in `- >` the `>` closes an open angle
    // bracket.
    const bool arrow = i > 0 && is_punct(*trees[i - 1], '-') && trees[i - 1]->punct()->spacing == Spacing::Joint;
    if (is_punct(t, '<')) {
      ++angles;
    } else if (is_punct(t, '>') && !arrow && angles > 0) {
      --angles;
    } else if (angles == 0 && (is_punct(t, ',') || is_punct(t, ';') || is_punct(t, '|'))) {
      return true;
    }
  }
  return false;
}

bool only_invisible(const TokenStream& input) {
  // The first event of any sort settles the answer. With invisible groups dissolved there is none
  // for an empty stream, nor for one of nothing but nested invisible groups.
  for (const Event& e : flatten(input, true)) {
    (void)e;
    return false;
  }
  return true;
}

}  // namespace

// Each visible group gives an Open and a Close, with its contents between them. A dissolved group
// gives neither, and its contents appear as if they stood in the surrounding stream.
std::vector<Event> flatten(const TokenStream& stream, bool dissolve_invisible) {
  std::vector<Event> events;
  TreeWalk walk(stream);
  while (TreeWalk::Step step = walk.next()) {
    if (step.tree == nullptr) {
      if (step.mark != 0) events.push_back({Event::Close, nullptr});  // the end of a visible group
      continue;
    }
    if (const Group* g = step.tree->group()) {
      bool visible = !(dissolve_invisible && g->delimiter() == Delimiter::None);
      if (visible) events.push_back({Event::Open, step.tree});
      // `visible` travels as the mark that the walk hands back when the group ends. That is how
      // the Close is left out for a dissolved group, so that Open and Close stay paired.
      walk.enter(*g, visible);
    } else {
      events.push_back({Event::Leaf, step.tree});
    }
  }
  return events;
}

bool same_tokens(const TokenStream& a, const TokenStream& b) {
  auto ea = flatten(a);
  auto eb = flatten(b);
  if (ea.size() != eb.size()) return false;
  for (std::size_t i = 0; i < ea.size(); ++i) {
    if (!event_equal(ea[i], eb[i], false)) return false;
  }
  return true;
}

// For streams whose spans differ by nature, such as the same text lexed twice. Delimiters,
// characters, texts and the raw flag of identifiers must still agree.
bool same_tokens_ignoring_spans(const TokenStream& a, const TokenStream& b, bool ignore_spacing) {
  auto ea = flatten(a);
  auto eb = flatten(b);
  if (ea.size() != eb.size()) return false;
  for (std::size_t i = 0; i < ea.size(); ++i) {
    // With equal kinds and Close passed over, both trees are present and may be dereferenced.
    if (ea[i].kind != eb[i].kind) return false;
    if (ea[i].kind == Event::Close) continue;
    const TokenTree& x = *ea[i].tree;
    const TokenTree& y = *eb[i].tree;
    if (const Group* g = x.group()) {
      if (y.group() == nullptr || g->delimiter() != y.group()->delimiter()) return false;
    } else if (const Punct* p = x.punct()) {
      if (y.punct() == nullptr || p->ch != y.punct()->ch) return false;
      if (!ignore_spacing && p->spacing != y.punct()->spacing) return false;
    } else if (const Ident* i = x.ident()) {
      if (y.ident() == nullptr || i->text != y.ident()->text || i->raw != y.ident()->raw) return false;
    } else if (y.literal() == nullptr || x.literal()->text != y.literal()->text) {
      return false;
    }
  }
  return true;
}

// Lexes the source with a map and at a fixed span, and requires both to succeed or fail alike with
// the same message. On success the tokens are also printed and lexed again, which must give the
// same tokens apart from spans and spacing.
Violation check_lex(std::string_view source) {
  SourceMap map;
  Result<TokenStream> lexed = lex(source, map);
  // One recognisable span for everything `lex_at` makes: its tokens and its errors must carry this
  // handle and no other.
  constexpr Span AT = Span::from_handle(0x7fff0000u);
  Result<TokenStream> at = lex_at(source, AT);
  if (!lexed) {
    const MacroError& e = lexed.error();
    if (map.find(e.start()) == nullptr || map.find(e.end()) == nullptr) {
      return "a lexer error's span is not registered: " + e.message();
    }
    if (at) return "lex fails (" + e.message() + ") where lex_at succeeds";
    if (at.error().start() != AT || at.error().end() != AT || at.error().message() != e.message()) {
      return "lex_at reports its error elsewhere or otherwise: " + at.error().message();
    }
    return std::nullopt;
  }
  const TokenStream& tokens = *lexed;
  std::size_t depth = 0;
  for (const Event& e : flatten(tokens)) {
    if (e.kind == Event::Close) {
      --depth;
      continue;
    }
    for (std::uint32_t h : spans_of(*e.tree)) {
      if (map.find(Span::from_handle(h)) == nullptr) return "a token's span is not registered: " + describe(tokens);
    }
    // `depth` rises only for an Open event, as the left side of `&&` guards the increment. A depth
    // of exactly MAX_TOKEN_DEPTH is accepted.
    if (e.kind == Event::Open && ++depth > MAX_TOKEN_DEPTH) return "nesting beyond MAX_TOKEN_DEPTH accepted";
  }
  if (!at) return "lex_at fails (" + at.error().message() + ") where lex succeeds";
  if (!same_tokens_ignoring_spans(tokens, *at)) return "lex_at gives other tokens than lex";
  for (const Event& e : flatten(*at)) {
    if (e.kind == Event::Close) continue;
    for (std::uint32_t h : spans_of(*e.tree)) {
      if (h != AT.handle()) return "lex_at leaves a span of its own";
    }
  }
  std::string printed = to_string(tokens);
  // Text that starts with `#!` (not `#![`) is a shebang line to the lexer.
  if (printed.starts_with("#!") && !printed.starts_with("#![")) return std::nullopt;
  SourceMap again_map;
  Result<TokenStream> again = lex(printed, again_map);
  if (!again) return "the printed tokens do not lex: " + again.error().message() + " in `" + printed + "`";
  // The printer puts no space before `,`, `;` and `.`, which makes the
  // punctuation before them joint when read back; spacing aside, the tokens
  // must be the same.
  if (!same_tokens_ignoring_spans(tokens, *again, true)) {
    return "the printed tokens lex differently: `" + printed + "` gives `" + to_string(*again) + "`";
  }
  return std::nullopt;
}

// The largest number of groups open at once: 0 for a flat stream, 2 for `a (b [c])`.
std::size_t nesting_depth(const TokenStream& stream) {
  std::size_t depth = 0, max = 0;
  for (const Event& e : flatten(stream)) {
    if (e.kind == Event::Open) max = std::max(max, ++depth);
    if (e.kind == Event::Close) --depth;
  }
  return max;
}

// Counts compile errors at every depth, malformed ones included, but keeps only the first
// malformed one's message. No error is counted twice: from its second or later tokens the leading
// `::core` no longer matches.
ErrorScan scan_errors(const TokenStream& output) {
  ErrorScan scan;
  for_each_stream(output, [&](const TokenStream& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      Form form = error_form_at(s, i);
      if (form == Form::None) continue;
      if (form == Form::Malformed && !scan.malformed) {
        scan.malformed = "malformed compile error in " + describe(output);
      }
      ++scan.count;
      // Only an error in the top stream whose eight trees end it counts as last; one inside a
      // group never does.
      if (&s == &output && i + 8 == s.size()) scan.last = true;
    }
  });
  return scan;
}

Violation check_attribute_expansion(const TokenStream& args, const TokenStream& item,
                                    const TokenStream& output) {
  (void)args;
  ErrorScan errors = scan_errors(output);
  if (errors.malformed) return errors.malformed;
  if (errors.count > 1) {
    return std::to_string(errors.count) + " compile errors in one expansion: " + describe(output);
  }
  if (errors.count == 1 && !errors.last) return "the compile error is not last: " + describe(output);

  TokenStream rest;
  // The eight trees of the error are cut off. The subtraction cannot wrap, because a single error
  // has been shown above to be the last eight trees of the output.
  std::size_t keep = output.size() - (errors.count == 1 ? 8 : 0);
  for (std::size_t i = 0; i < keep; ++i) rest.push_back(output[i]);

  // Dropping the item or handing it back as it was is accepted only together with an error.
  // Anything else counts as a rewrite and must pass the statement check, with or without an error
  // after it.
  if (rest.empty() || same_tokens(rest, item)) {
    if (errors.count == 0) {
      return "the item is " + std::string(rest.empty() ? "dropped" : "returned unchanged") +
             " without an error: " + describe(output);
    }
    return std::nullopt;
  }
  const TokenTree* body = last_visible_tree(item);
  if (body == nullptr || body->group() == nullptr || body->group()->delimiter() != Delimiter::Brace) {
    return "the item has no body, yet it came back changed: " + describe(output);
  }
  return check_statements(*body->group(), rest);
}

// An unchanged answer is accepted for any input. A changed one must be the input less some `ref`
// and `mut`, and cleaning it once more must change nothing.
Violation check_clean_pattern(FunctionLikeEntry clean, const TokenStream& input, const TokenStream& output) {
  if (same_tokens(input, output)) return std::nullopt;
  // A pattern nested past the parser's bound that holds a binding mode is
  // answered with exactly one well-formed compile error.
  if (output.size() == 8 && error_form_at(output, 0) == Form::Ok) {
    const std::string& message = output[7].group()->stream()[0].literal()->text;
    if (message.find("nested more than") != std::string::npos) return std::nullopt;
    return "the pattern cleaner answered with an error: " + describe(output);
  }
  if (only_invisible(input) || top_level_has_separator(input)) {
    return "input that is not one pattern came back changed: " + describe(input) + " gave " +
           describe(output);
  }
  // Invisible groups the parse looked through are dissolved, those inside
  // tokens kept as written (a `box` pattern, a macro call) stay: compare
  // both sides without them.
  auto in = flatten(input, true);
  auto out = flatten(output, true);
  // `j` is the next output event to be matched. For `ref mut a` cleaned to `a`, `ref` and `mut`
  // differ from `a` and are skipped, then `a` matches and `j` reaches 1, the end. A `ref` that was
  // kept in the output matches first and so is not taken for a removed one.
  std::size_t j = 0;
  for (const Event& e : in) {
    if (j < out.size() && event_equal(e, out[j], true)) {
      ++j;
    } else if (e.kind == Event::Leaf && (is_keyword(*e.tree, "ref") || is_keyword(*e.tree, "mut"))) {
      continue;
    } else {
      return "cleaning changed more than `ref` and `mut`: " + describe(input) + " gave " + describe(output);
    }
  }
  // Output left over after the last input event has no counterpart in the input.
  if (j != out.size()) {
    return "cleaning added tokens: " + describe(input) + " gave " + describe(output);
  }
  Expansion cleaned = clean(output);
  if (!cleaned) return "the pattern cleaner panicked: " + std::string(cleaned.error().message());
  const TokenStream& again = *cleaned;
  if (!same_tokens(again, output)) {
    return "cleaning a cleaned pattern changed it: " + describe(output) + " gave " + describe(again);
  }
  return std::nullopt;
}

// Works out the expected answer from the input alone, either a panic message or the text of the
// declarations, before the macro runs. Only the first tree matters, and its direct children are
// the branches.
Violation check_output_enum(FunctionLikeEntry declare, const TokenStream& input) {
  std::string expected_panic;
  std::string expected;
  const Group* group = input.empty() ? nullptr : input[0].group();
  if (group == nullptr) {
    expected_panic = "unexpected macro input";
  } else if (std::size_t n = group->stream().size(); n > 64) {
    expected_panic = "up to 64 branches supported";
  } else {
    std::string params, variants;
    // Two branches give the parameters `_0, _1` and the variants `_0(_0), _1(_1), `; the trailing
    // comma leads on to `Disabled`.
    for (std::size_t i = 0; i < n; ++i) {
      std::string name = "_" + std::to_string(i);
      params += (i == 0 ? "" : ", ") + name;
      variants += name + "(" + name + "), ";
    }
    // The smallest of the listed widths with a bit for each branch: 8 branches give `u8`, 9 give
    // `u16`, 64 give `u64`. More than 64 were turned away above.
    const char* mask = n <= 8 ? "u8" : n <= 16 ? "u16" : n <= 32 ? "u32" : "u64";
    // Spaced so that every punctuation character lexes alone.
    expected = "pub(super) enum Out < " + params + " > { " + variants + "Disabled, } pub(super) type Mask = " + mask + " ;";
  }
  Expansion declared = declare(input);
  if (!declared) {
    if (declared.error().message() == expected_panic) return std::nullopt;
    return "the output enum panicked with \"" + std::string(declared.error().message()) + "\" on " + describe(input);
  }
  const TokenStream& output = *declared;
  if (!expected_panic.empty()) return "the output enum did not panic with \"" + expected_panic + "\" on " + describe(input);
  // Every token at the call site, every punctuation alone.
  Result<TokenStream> want = lex_at(expected, Span::call_site());
  if (!want || !same_tokens(output, *want)) {
    return "the output enum reads `" + to_string(output) + "` for " + describe(input);
  }
  return std::nullopt;
}

Violation check_spans_copied(const TokenStream& output, const TokenStream& args, const TokenStream& item) {
  // Handle 0 is in the set from the start, so a token that carries it passes even if no input
  // token does.
  std::unordered_set<std::uint32_t> known{0};
  for (const TokenStream* input : {&args, &item}) {
    for (const Event& e : flatten(*input)) {
      if (e.tree != nullptr) add_spans(*e.tree, known);
    }
  }
  for (const Event& e : flatten(output)) {
    if (e.tree == nullptr) continue;
    for (std::uint32_t h : spans_of(*e.tree)) {
      if (known.count(h) == 0) return "the answer carries span " + std::to_string(h) + ", which the input has not";
    }
  }
  return std::nullopt;
}

// Runs the whole table on one input and stops at the first violation. The two select helpers are
// told apart by address, which needs `find_macro` to point into the same table that the loop
// walks; a helper that is not found is null and matches no entry.
Violation check_every_macro(const TokenStream& args, const TokenStream& item) {
  const MacroDecl* cleaner = find_macro("select_priv_clean_pattern");
  const MacroDecl* declare = find_macro("select_priv_declare_output_enum");
  for (const MacroDecl& decl : macro_table()) {
    if (decl.kind == MacroKind::AttributeMacro) {
      TokenStream output = decl.attribute(args, item);
      Violation v = check_attribute_expansion(args, item, output);
      if (!v) v = check_spans_copied(output, args, item);
      if (v) return std::string(decl.name) + ": " + *v;
      continue;
    }
    // Handled before the general call because a panic can be the right answer here, and
    // `check_output_enum` calls the macro itself to compare its message.
    if (&decl == declare) {
      if (Violation v = check_output_enum(decl.function_like, item)) return std::string(decl.name) + ": " + *v;
      continue;
    }
    Expansion expanded = decl.function_like(item);
    if (!expanded) {
      if (&decl == cleaner) return "the pattern cleaner panicked: " + std::string(expanded.error().message());
      // For the remaining function-like macros a panic is an accepted answer and leaves no output
      // to check.
      continue;
    }
    const TokenStream& output = *expanded;
    Violation v = check_spans_copied(output, {}, item);
    if (!v && &decl == cleaner) v = check_clean_pattern(decl.function_like, item, output);
    if (v) return std::string(decl.name) + ": " + *v;
  }
  return std::nullopt;
}

}  // namespace rillo::fuzz
