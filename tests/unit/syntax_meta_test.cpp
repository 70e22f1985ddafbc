/*
 * Checks the parser that splits macro arguments such as `flavor = "x", l[1, 2]` into items, and
 * above all where the expression after an `=` ends. Source text is turned into tokens by the toks
 * helper or by the real lexer, parsed, and the items are then printed back to text or examined
 * field by field. Failures are compared by their message and the span they point at. The later
 * tests feed in very deep, random and file-supplied expressions, to show that the parser comes to
 * an end and divides them correctly.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "lexer/lexer.h"
#include "lexer/source_map.h"
#include "syntax/meta.h"
#include "syntax_test_tokens.h"
#include "tokens/print.h"

namespace rillo::syntax {
namespace {

using test_tokens::s;
using test_tokens::toks;

// Goes through to_tokens, so comparing this text also covers how an item writes its path,
// delimiters and value back out.
std::string print(const Meta& meta) {
  TokenStream out;
  meta.to_tokens(out);
  return to_string(out);
}

// The items of an argument list, printed and joined by " | ".
std::string items_of(const TokenStream& args) {
  auto list = parse_meta_list(args);
  // A failed parse becomes ordinary text, so a table test shows it as a plain mismatch and never
  // reads a list that isn't there. DeepNestingIsRefusedNotOverflowed matches the `error: ` prefix,
  // so the two must change together.
  if (!list) return "error: " + list.error().message();
  std::string joined;
  // No separator goes before the first item, and an empty list gives an empty string. The ` @@ `
  // must stay equal to the one expected_items splits on and joins with; no source in the table
  // contains it.
  for (const Meta& meta : *list) joined += (joined.empty() ? "" : " @@ ") + print(meta);
  return joined;
}

std::string items(std::string_view src) { return items_of(toks(src)); }

// The same through the lexer, whose spacing is the compiler's.
std::string lexed_items(std::string_view src) {
  // Only printed text leaves this function, so the map that the lexer needs can end with it.
  SourceMap map;
  auto stream = lex(src, map);
  if (!stream) return "lex error: " + stream.error().message();
  return items_of(*stream);
}

// Each expected item, separated by " @@ ", lexed and printed on its own.
std::string expected_items(std::string_view text) {
  std::string joined;
  while (!text.empty()) {
    // For `a @@ b::c`, `at` is 1, the item is `a`, and the next round starts at offset 5, past the
    // four-character separator. Without a separator find gives npos, substr takes the rest, and
    // the text is emptied to end the loop.
    std::size_t at = text.find(" @@ ");
    std::string_view item = text.substr(0, at);
    // The item is tokenized and printed rather than copied, so the expected side gets the
    // printer's spacing and the table need not imitate it.
    joined += (joined.empty() ? "" : " @@ ") + to_string(toks(item));
    text = at == std::string_view::npos ? std::string_view() : text.substr(at + 4);
  }
  return joined;
}

// A comma ends an item only outside closure parameters and generic arguments. In `f = |a, b| a +
// b, g` the comma between the bars belongs to the closure, so there are two items, not three. A
// `<` depends on its place: in `x as HashMap<K, V>` it opens arguments, in `if a < b { 1 }` it
// compares. Commas within (), [] and {} can't split the list, since a group is one token tree. A
// trailing comma adds no item.
TEST(MetaList, ItemsEndAtTopLevelCommas) {
  struct Case {
    const char* src;
    const char* items;
  } cases[] = {
      {"", ""},
      {"flavor = \"current_thread\",", "flavor = \"current_thread\""},
      {"a, b::c, ::d, crate, self::x, Self, super::y", "a @@ b::c @@ ::d @@ crate @@ self::x @@ Self @@ super::y"},
      {"r#fn = 1", "r#fn = 1"},
      {"flavor(\"x\"), l[1, 2], b{3, 4}", "flavor(\"x\") @@ l[1, 2] @@ b{3, 4}"},
      {"f = |a, b| a + b, g", "f = |a, b| a + b @@ g"},
      {"f = move || 1, g", "f = move || 1 @@ g"},
      {"f = |x: Vec<u8, A>, y: (u8, u8)| -> HashMap<K, V> { x }, g", "f = |x: Vec<u8, A>, y: (u8, u8)| -> HashMap<K, V> { x } @@ g"},
      {"c = x as Vec<u8>, d = y as HashMap<K, V>, e", "c = x as Vec<u8> @@ d = y as HashMap<K, V> @@ e"},
      {"c = x as Box<dyn Fn(u8, u8) -> u8>, e", "c = x as Box<dyn Fn(u8, u8) -> u8> @@ e"},
      {"c = x as u8 + 1, e = x as i64 > y, f", "c = x as u8 + 1 @@ e = x as i64 > y @@ f"},
      {"c = x as fn(A, B) -> C, e = &x as *const T, f", "c = x as fn(A, B) -> C @@ e = &x as *const T @@ f"},
      {"t = f::<A, B>(), u = <T as Tr<A, B>>::f(x), v", "t = f::<A, B>() @@ u = <T as Tr<A, B>>::f(x) @@ v"},
      {"m = x.iter().map(|v| v * 2).collect::<Vec<_, A>>(), n", "m = x.iter().map(|v| v * 2).collect::<Vec<_, A>>() @@ n"},
      {"b = if a < b { 1 } else if c { 2 } else { 3 }, n", "b = if a < b { 1 } else if c { 2 } else { 3 } @@ n"},
      {"b = match x { _ => 1 }.f(), n", "b = match x { _ => 1 }.f() @@ n"},
      {"b = if S == x {} else {}, n", "b = if S == x {} else {} @@ n"},
      {"b = S { a: 1, b: 2 }, n", "b = S { a: 1, b: 2 } @@ n"},
      {"b = if let Some(x) = y && z { x } else { 0 }, n", "b = if let Some(x) = y && z { x } else { 0 } @@ n"},
      {"b = while let S { a, b } = it.next() {}, n", "b = while let S { a, b } = it.next() {} @@ n"},
      {"b = for (i, j) in 0.. {}, n", "b = for (i, j) in 0.. {} @@ n"},
      {"b = 'a: loop { break 'a 1; }, n", "b = 'a: loop { break 'a 1; } @@ n"},
      {"b = unsafe { f() }, c = async move { 1 }.await?, d = async {}", "b = unsafe { f() } @@ c = async move { 1 }.await? @@ d = async {}"},
      {"r = a..b, s = .., t = ..=c, u = a.., v", "r = a..b @@ s = .. @@ t = ..=c @@ u = a.. @@ v"},
      {"x = -!*&&mut y[0].1 .0, z", "x = -!*&&mut y[0].1 .0 @@ z"},
      {"m = vec![1, 2], n = format!(\"{}\", 1), o", "m = vec![1, 2] @@ n = format!(\"{}\", 1) @@ o"},
      {"r = return, s = break, t = continue, u = return 1 + 2", "r = return @@ s = break @@ t = continue @@ u = return 1 + 2"},
      {"a = b = c, d = e += 1 << 2 >> 3, f", "a = b = c @@ d = e += 1 << 2 >> 3 @@ f"},
      {"a = if if x { y } else { z } { 1 } else { 2 }, n", "a = if if x { y } else { z } { 1 } else { 2 } @@ n"},
      {"a = |x| |y| x + y, n", "a = |x| |y| x + y @@ n"},
      {"a = true, b = false, c = 'c', d = 1.5e3, e = b\"x\"", "a = true @@ b = false @@ c = 'c' @@ d = 1.5e3 @@ e = b\"x\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(items(c.src), expected_items(c.items)) << c.src;
    EXPECT_EQ(lexed_items(c.src), expected_items(c.items)) << c.src;
  }
}

// Looks at the parsed fields instead of the printed text. Spans count tokens from 1, and the two
// delimiters of a group take a number each: `worker_threads = 4` is 1 to 3, its comma 4, `a::b` 5
// to 8, `(` 9, `c` 10, `)` 11, and the third item starts at 13.
TEST(MetaList, ItemShapes) {
  auto list = parse_meta_list(toks("worker_threads = 4, a::b(c), ::x = y + 1"));
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list->size(), 3u);
  const Meta& nv = (*list)[0];
  EXPECT_EQ(nv.kind, MetaKind::NameValue);
  EXPECT_EQ(nv.path.segments.size(), 1u);
  EXPECT_EQ(nv.path.segments[0].ident.text, "worker_threads");
  // lit() gives null for a value that is not a literal, such as `y + 1` below, so it is asserted
  // before it is used.
  ASSERT_NE(nv.value->lit(), nullptr);
  EXPECT_EQ(nv.value->lit()->int_value().value(), 4u);
  EXPECT_EQ(nv.value->lit()->span(), s(3));

  const Meta& list_form = (*list)[1];
  EXPECT_EQ(list_form.kind, MetaKind::List);
  EXPECT_EQ(list_form.path.segments.size(), 2u);
  EXPECT_EQ(list_form.group->span_open(), s(9));

  const Meta& expr = (*list)[2];
  // The leading colons are kept as a flag, and printing still has to bring them back with their
  // own spans, starting at 13.
  EXPECT_TRUE(expr.path.leading_colon);
  EXPECT_EQ(expr.value->lit(), nullptr);
  EXPECT_EQ(expr.value->tokens().size(), 3u);
  // The value's span range runs over its own tokens.
  auto error = MacroError::spanning(expr.value->tokens(), "Must be a literal");
  EXPECT_EQ(error.start(), s(17));
  EXPECT_EQ(error.end(), s(19));
  TokenStream printed;
  expr.to_tokens(printed);
  EXPECT_EQ(printed[0].span(), s(13));
  EXPECT_EQ(printed.back().span(), s(19));
}

// `crate` and `self` are accepted as names without `r#`, whereas SyntaxErrorsAndTheirSpans expects
// a bare `fn` or `async` to be refused. `r#async` gets through because of its raw prefix, which is
// kept as a flag on the identifier.
TEST(MetaList, KeywordNamesThatArePathSegments) {
  auto list = parse_meta_list(toks("crate = \"::rillo\", self, r#async = 1"));
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list->size(), 3u);
  EXPECT_EQ((*list)[0].kind, MetaKind::NameValue);
  EXPECT_TRUE((*list)[0].path.is_ident());
  EXPECT_EQ((*list)[0].path.get_ident()->text, "crate");
  EXPECT_EQ((*list)[0].value->lit()->str_value().value(), "::rillo");
  EXPECT_EQ((*list)[1].kind, MetaKind::Path);
  EXPECT_TRUE((*list)[2].path.get_ident()->raw);
}

// The span is that of the token that could not be accepted: in `a,, b` the second comma is token
// 3. When the tokens run out there is no such token, and at top level the call site stands in for
// it. In `a = 1 as u8 < 2 , 3` the comma is taken as a separator of generic arguments, so the
// failure comes only at the end.
TEST(MetaList, SyntaxErrorsAndTheirSpans) {
  const Span call_site = Span::call_site();
  struct Case {
    const char* src;
    const char* message;
    Span span;
  } cases[] = {
      {"1", "expected identifier", s(1)},
      {"= 1", "expected identifier", s(1)},
      {"a,, b", "expected identifier", s(3)},
      {", a", "expected identifier", s(1)},
      {":: 1", "expected identifier", s(3)},
      {"(a)", "expected identifier", s(1)},
      {"_ = 1", "expected identifier", s(1)},
      {"a::_", "expected path segment after `::`", s(4)},
      {"::", "unexpected end of input, expected identifier", call_site},
      {"fn = 1", "expected identifier, found keyword `fn`", s(1)},
      {"::async", "expected identifier, found keyword `async`", s(3)},
      {"a::1", "expected path segment after `::`", s(4)},
      {"a::fn", "expected path segment after `::`", s(4)},
      {"a::[x]", "expected path segment after `::`", s(4)},
      {"a::", "unexpected end of input, expected path segment after `::`", call_site},
      {"a b", "expected `,`", s(2)},
      {"flavor = \"x\"; start_paused = true", "expected `,`", s(4)},
      {"a = 1 2", "expected `,`", s(4)},
      {"a(b) (c)", "expected `,`", s(5)},
      // `<` after a cast opens generic arguments, as it does for the compiler.
      {"a = 1 as u8 < 2 , 3", "unexpected end of input, expected `,` or `>`", call_site},
      {"a = #[x] 1", "unexpected attribute inside of attribute", s(3)},
      {"a = #![x] 1", "expected expression", s(3)},
      {"a = ", "unexpected end of input, expected expression", call_site},
      {"a = , b", "expected expression", s(3)},
      {"a = 1 +", "unexpected end of input, expected expression", call_site},
      {"a = 1 + ;", "expected expression", s(5)},
      {"a = fn", "expected expression", s(3)},
      {"a = if x, b", "expected curly braces", s(5)},
  };
  for (const Case& c : cases) {
    auto list = parse_meta_list(toks(c.src));
    ASSERT_FALSE(list.ok()) << c.src;
    EXPECT_EQ(list.error(), MacroError::at(c.span, c.message)) << c.src << ": " << list.error().message();
  }
}

TEST(MetaList, ErrorsInsideAGroupEndAtItsClosingDelimiter) {
  // A list read from inside a group reports its end at the closing delimiter.
  TokenStream stream = toks("(a = )");
  TokenBuffer buffer(stream);
  Cursor outer(buffer);
  Cursor inner = outer.enter_group();
  // parse_meta reads a single item, here from a cursor inside the parentheses. The tokens are `(`
  // 1, `a` 2, `=` 3 and `)` 4, so the missing value is reported at 4, while `a = ` at top level
  // gives the call site.
  auto meta = parse_meta(inner);
  ASSERT_FALSE(meta.ok());
  EXPECT_EQ(meta.error(), MacroError::at(s(4), "unexpected end of input, expected expression"));
}

// A group without delimiters must not hide the literal in it: lit() still finds the `4`, with its
// own span 9.
TEST(MetaList, InvisibleGroupsAreReadThrough) {
  TokenStream value{Literal{"4", s(9)}};
  TokenStream args{Ident{"worker_threads", false, s(1)}, Punct{'=', Spacing::Alone, s(2)},
                   Group(Delimiter::None, value)};
  auto list = parse_meta_list(args);
  ASSERT_TRUE(list.ok());
  ASSERT_NE((*list)[0].value->lit(), nullptr);
  EXPECT_EQ((*list)[0].value->lit()->span(), s(9));
  // `-$n` with `$n:literal`, and `$v` with `$v:expr` holding `-2`: a
  // negative number either way.
  for (TokenStream negative : {TokenStream{Punct{'-', Spacing::Alone, s(8)}, Group(Delimiter::None, value)},
                               TokenStream{Group(Delimiter::None, {Punct{'-', Spacing::Alone, s(8)}, value[0]})}}) {
    // Reuses the name and the `=`, so only the value changes. The minus sign stands once outside
    // and once inside the group; both must give one literal `-4` whose span is that of the sign,
    // 8, and not that of the digit, 9.
    TokenStream negated_args{args[0], args[1]};
    negated_args.append(negative);
    auto negated = parse_meta_list(negated_args);
    ASSERT_TRUE(negated.ok());
    const Lit* lit = (*negated)[0].value->lit();
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->text(), "-4");
    EXPECT_EQ(lit->span(), s(8));
  }
}

// Each `if` has the next `if` as its condition, so every word is one level deeper. Both inputs are
// also incomplete and would fail in the end anyway; checking the message shows that the depth
// limit stopped them first.
TEST(MetaList, DeepNestingIsRefusedNotOverflowed) {
  std::string src = "a = ";
  for (int i = 0; i < 5000; ++i) src += "if ";
  src += "x";
  auto list = parse_meta_list(toks(src));
  ASSERT_FALSE(list.ok());
  EXPECT_EQ(list.error().message(), NESTING_MESSAGE);
  // Reaches the same depth through types: each `V<` opens generic arguments inside the previous
  // one.
  std::string angles = "a = x as ";
  for (int i = 0; i < 5000; ++i) angles += "V<";
  EXPECT_EQ(items(angles), "error: nesting too deep");
}

}  // namespace
}  // namespace rillo::syntax

namespace rillo::syntax {
namespace {

// Random sequences of the tokens that steer the scanner: every one must end,
// with a list or an error, and a list must hold exactly the input's tokens
// between its commas.
TEST(MetaList, RandomInputsEndWithAListOrAnError) {
  const char* words[] = {"a", "=", "|", "||", "<", ">", "->", ",", "if", "else", "match", "while", "for", "in",
                         "let", "as", "::", "{}", "()", "[]", "#", "!", "'a", ":", "..", ".", "1", "\"s\"",
                         "move", "async", "return", "break", "&", "-", "?", "fn", "dyn", "Fn", "loop", "unsafe"};
  // A fixed seed gives the same 3000 inputs on every run, so a failure can be repeated. The
  // multiplication wraps modulo 2^32, which is well defined for an unsigned type.
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 3000; ++round) {
    std::string src = "x = ";
    int length = static_cast<int>(next() % 24);
    // The lowest bits of such a generator repeat after a short period, so the word is picked from
    // bit 8 upwards.
    for (int i = 0; i < length; ++i) src += std::string(words[(next() >> 8) % std::size(words)]) + " ";
    TokenStream args = test_tokens::toks(src);
    auto list = parse_meta_list(args);
    // An error is a valid ending, so such a round shows only that the parser returned.
    if (!list.ok()) continue;
    std::size_t trees = 0;
    for (const Meta& meta : *list) {
      TokenStream out;
      meta.to_tokens(out);
      trees += out.size();
    }
    // `x = a , b` has five top-level trees: three in the first item, one in the second and the
    // comma between them. A trailing comma separates nothing and is added on its own. The input
    // starts with `x =`, so an accepted list has at least one item and the subtraction can't wrap.
    EXPECT_EQ(trees + list->size() - 1 + (is_punct(args.back(), ',') ? 1 : 0), args.size()) << src;
  }
}

}  // namespace
}  // namespace rillo::syntax

namespace rillo::syntax {
namespace {

// Expressions that rustc reads as one expression fragment before a `,`.
TEST(MetaList, ValuesEndWhereTheCompilersExpressionsEnd) {
  std::ifstream in(std::string(RILLO_TEST_DATA_DIR) + "/syntax/expression_extents.txt");
  ASSERT_TRUE(in.good());
  int checked = 0;
  for (std::string line; std::getline(in, line);) {
    // Lines that start with `#` are skipped, so an expression beginning with an attribute can't be
    // tested from this file.
    if (line.empty() || line[0] == '#') continue;
    ++checked;
    // The extra `next` proves that the value stops at its comma: a value that swallowed the comma
    // would leave one item instead of two.
    std::string src = "a = " + line + ", next";
    SourceMap map;
    auto args = lex(src, map);
    ASSERT_TRUE(args.ok()) << line;
    auto list = parse_meta_list(*args);
    ASSERT_TRUE(list.ok()) << line << ": " << list.error().message();
    ASSERT_EQ(list->size(), 2u) << line;
    auto value = lex(line, map);
    EXPECT_EQ(to_string((*list)[0].value->tokens()), to_string(*value)) << line;
  }
  // Guards against a data file that is empty or cut short, with which the loop would pass while
  // checking next to nothing.
  EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace rillo::syntax
