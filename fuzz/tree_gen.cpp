/*
 * Turns a string of bytes into two token streams, the arguments and the item of one call. A Reader
 * hands out the bytes, step() spends two or three of them on one action, and a Builder carries it
 * out on a stack of half-built groups. The first byte limits the steps spent on the arguments, and
 * the bytes left after them drive the item. Both builders draw spans from one counter, so the two
 * streams share none. The trees come out balanced however the input ends, because finish() closes
 * the groups still open.
 */
#include "tree_gen.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rillo::fuzz {
namespace {

constexpr std::array<std::string_view, 44> IDENTS{
    "main", "test", "fn", "async", "unsafe", "const", "extern", "pub", "crate", "self", "super",
    "Self", "in", "where", "let", "mut", "ref", "box", "_", "flavor", "worker_threads",
    "start_paused", "core_threads", "rillo", "Some", "None", "x", "y", "S", "u8", "Result", "Ok",
    "impl", "struct", "mod", "static", "dyn", "compile_error", "core", "FLAVOR", "r", "await",
    "return", "doc"};

// Some of these sit just past a limit: 18446744073709551616 is 2^64, one more than a u64 holds,
// and 1e999 is beyond an f64.
constexpr std::array<std::string_view, 40> LITERALS{
    "\"\"", "\"a\\\"b\"", "r#\"x\"#", "b\"x\"", "c\"x\"", "'a'", "b'a'", "'\\u{10FFFF}'", "0", "1",
    "4usize", "1u8", "0x_Ff", "1e10", "1.0f32", "1.", "-1", "18446744073709551616", "1_000_000",
    "0b1", "0o7", "\"\\u{0}\"", "br\"x\"", "1.5e-3", "0usize", "\"current_thread\"",
    "\"multi_thread\"", "\"a::b\"", "\"::\"", "\"rillo\"", "5i128", "0.0", "\"\\n\"", "\"\\x7f\"",
    "\"Multi_Thread\"", "\"r#a\"", "4_usize", "0x10", "99999999999999999999999", "1e999"};

constexpr std::string_view PUNCTS = "=<>!~+-*/%^&|@.,;:#$?'";

// Fragments in a small notation: words separated by spaces; `(`, `)`, `{`,
// `}`, `[`, `]`, `<(`, `>)` (invisible group) open and close groups; `r#x`
// is a raw identifier; a word of punctuation characters is one operator,
// joint inside; a word starting with a digit, a quote or `-` is a literal.
constexpr std::array<std::string_view, 32> FRAGMENTS{
    "async fn main ( ) {",
    "fn t ( x : u8 ) -> Result < ( ) , E > {",
    "# [ test ]",
    "# ! [ allow ( dead_code ) ]",
    "pub ( crate )",
    "flavor = \"current_thread\"",
    "worker_threads = 4",
    "start_paused = true",
    "crate = \"::rillo\"",
    "flavor = \"multi_thread\" ,",
    "ref mut x",
    "& mut",
    "x @ ..",
    "S { a : ref b , .. }",
    "1 ..= 5",
    "box ref y",
    "const { 1 }",
    "r#main",
    "' a",
    "; ;",
    "async unsafe extern \"C\" fn f < T > ( ) where T : Copy {",
    "crate = \"a::b\"",
    "core_threads = 2",
    "# [ doc = \"x\" ]",
    "<( async fn main ( ) { } >)",
    "f ( ) . await ;",
    "( ref a , mut b , .. )",
    "[ ref first , ref rest @ .. ]",
    "Some ( ref a | ref a )",
    "# [ rillo :: test ]",
    "pub ( in a :: b ) async fn r#test ( ) { }",
    "flavor = \"current_thread\" , start_paused = true , worker_threads = 0",
};

// What rustc's lexer recovers from an error, reports, and hands on as a
// token: raw identifiers of the words that cannot be raw, lifetimes whose
// name starts with a digit or is such a raw word, identifiers with emoji.
struct Recovered {
  std::string_view text;
  bool raw;
  bool lifetime;  // after a joint `'`
};
// The `b` after the first emoji is a string of its own because a hex escape takes in the hex
// digits that follow it: `\x80b` would be one escape, too large for a char.
constexpr std::array<Recovered, 16> RECOVERED{{
    {"crate", true, false},
    {"self", true, false},
    {"super", true, false},
    {"Self", true, false},
    {"_", true, false},
    {"1a", false, true},
    {"0x", false, true},
    {"1_x", false, true},
    {"1\xc3\xa9", false, true},
    {"1", false, true},
    {"self", true, true},
    {"crate", true, true},
    {"_", true, true},
    {"a\xf0\x9f\xa6\x80" "b", false, false},
    {"\xf0\x9f\xa6\x80", false, false},
    {"\xf0\x9f\xa6\x80", false, true},
}};

bool may_be_raw(std::string_view text) {
  return text != "_" && text != "self" && text != "super" && text != "crate" && text != "Self";
}

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool done() const { return pos_ >= bytes_.size(); }
  // Gives 0 past the end, so a step cut short still completes: a lone last byte of 5 reads 0 as
  // its argument and adds LITERALS[0].
  std::uint8_t next() { return done() ? 0 : bytes_[pos_++]; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// The bottom frame collects the top-level tokens and stays on the stack; each frame above it is an
// open group, and new tokens go to the topmost.
class Builder {
 public:
  explicit Builder(std::uint32_t& next_span) : next_span_(next_span) { frames_.push_back({}); }

  Span fresh() { return Span::from_handle(next_span_++); }
  std::size_t depth() const { return frames_.size() - 1; }

  void leaf(TokenTree tree) { frames_.back().stream.push_back(std::move(tree)); }

  void open(Delimiter delimiter) {
    // At the bound an open is dropped and takes no span, so the close meant for it ends the group
    // around it instead.
    if (depth() >= MAX_TOKEN_DEPTH) return;
    Span open = fresh();
    frames_.push_back({{}, delimiter, open});
  }

  void close() {
    if (depth() == 0) return;
    // The frame has to leave the stack before leaf() runs, since leaf() appends to the top frame,
    // which must by then be the parent. With the counter at 1, `( x )` takes 1 for the opening, 2
    // for x, 3 for the whole and 4 for the closing.
    Frame frame = std::move(frames_.back());
    frames_.pop_back();
    Span whole = fresh();
    leaf(Group(frame.delimiter, std::move(frame.stream), whole, frame.open, fresh()));
  }

  // The raw flag is dropped for words that cannot be raw, so callers may pass it with any text.
  void ident(std::string_view text, bool raw) { leaf(Ident{std::string(text), raw && may_be_raw(text), fresh()}); }

  // Passes the raw flag on unfiltered, unlike ident(), as these tokens exist to carry raw words
  // that ident() would make plain.
  void recovered(const Recovered& token) {
    if (token.lifetime) leaf(Punct{'\'', Spacing::Joint, fresh()});
    leaf(Ident{std::string(token.text), token.raw, fresh()});
  }

  // `last` is the spacing of the final character only: `..=` gives a joint `.`, another joint `.`,
  // then `=` with `last`.
  void op(std::string_view chars, Spacing last = Spacing::Alone) {
    for (std::size_t i = 0; i < chars.size(); ++i) {
      leaf(Punct{chars[i], i + 1 < chars.size() ? Spacing::Joint : last, fresh()});
    }
  }

  void literal(std::string_view text) { leaf(Literal{std::string(text), fresh()}); }

  // Words must be parted by exactly one space, with none in front: an empty word would reach
  // word.front() below, which needs a character.
  void fragment(std::string_view text) {
    while (!text.empty()) {
      std::size_t space = text.find(' ');
      std::string_view word = text.substr(0, space);
      text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
      word_of_fragment(word, text.empty() ? 0 : text.front());
    }
  }

  // Each close moves the innermost group into its parent until only the bottom frame is left.
  // Groups closed here still take their last two spans from the counter.
  TokenStream finish() {
    while (depth() > 0) close();
    TokenStream out = std::move(frames_.back().stream);
    frames_.back().stream = {};
    return out;
  }

 private:
  struct Frame {
    TokenStream stream;
    Delimiter delimiter = Delimiter::None;
    Span open;
  };

  void word_of_fragment(std::string_view word, char following) {
    if (word == "(") return open(Delimiter::Parenthesis);
    if (word == "{") return open(Delimiter::Brace);
    if (word == "[") return open(Delimiter::Bracket);
    // `<(` and `>)` have to be matched before the punctuation test, which would otherwise split
    // them into operator characters.
    if (word == "<(") return open(Delimiter::None);
    if (word == ")" || word == "}" || word == "]" || word == ">)") return close();
    char c = word.front();
    if (c == '"' || c == '-' || (c >= '0' && c <= '9')) return literal(word);
    if (PUNCTS.find(c) != std::string_view::npos) {
      // `'` before a word is joint, as in a lifetime.
      bool joint = c == '\'' && following != 0;
      return op(word, joint ? Spacing::Joint : Spacing::Alone);
    }
    if (word.starts_with("r#")) return ident(word.substr(2), true);
    ident(word, false);
  }

  std::uint32_t& next_span_;
  std::vector<Frame> frames_;
};

// The remainder of the first byte picks the action, and one with two cases comes up about twice as
// often. Single opens thus outnumber closes, and nesting tends to build up.
void step(Reader& in, Builder& out) {
  std::uint8_t op = in.next();
  std::uint8_t arg = in.next();
  switch (op % 12) {
    case 0:
    // The top bit asks for a raw identifier: 132 gives `r#main` (132 % 44 = 0), while 140 lands on
    // `crate`, which ident() keeps plain.
    case 1: out.ident(IDENTS[arg % IDENTS.size()], (arg & 0x80) != 0); break;
    case 2:
      // The top 16 values pick a recovered token, so 245 gives RECOVERED[5], the lifetime `'1a`;
      // lower ones give the names x0 to x239.
      if (arg >= 256 - RECOVERED.size()) {
        out.recovered(RECOVERED[arg - (256 - RECOVERED.size())]);
      } else {
        out.ident("x" + std::to_string(arg), false);
      }
      break;
    case 3:
    case 4:
      // For example, 149 is 17 modulo the 22 characters, a `:`, and its top bit makes it joint.
      out.leaf(Punct{PUNCTS[arg % PUNCTS.size()], (arg & 0x80) != 0 ? Spacing::Joint : Spacing::Alone,
                     out.fresh()});
      break;
    case 5: out.literal(LITERALS[arg % LITERALS.size()]); break;
    case 6:
    case 7: out.open(static_cast<Delimiter>(arg % 4)); break;
    case 8: out.close(); break;
    case 9:
    case 10: out.fragment(FRAGMENTS[arg % FRAGMENTS.size()]); break;
    case 11: {
      // A run of nesting: up to 256 levels, or (rarely) up to the bound.
      auto delimiter = static_cast<Delimiter>(in.next() % 4);
      // 5 gives 48 levels and 31 gives 256. Levels beyond the bound are dropped by open(), so the
      // run may start at any depth.
      std::size_t levels = arg == 0xff ? MAX_TOKEN_DEPTH : 8 * (arg % 32 + 1);
      for (std::size_t i = 0; i < levels; ++i) out.open(delimiter);
      break;
    }
  }
}

}  // namespace

GeneratedCall generate_call(std::span<const std::uint8_t> bytes) {
  Reader in(bytes);
  std::uint32_t next_span = 1;
  GeneratedCall call;
  // The first byte says how many steps go to the arguments (0 to 15).
  std::size_t arg_steps = in.next() % 16;
  {
    Builder args(next_span);
    for (std::size_t i = 0; i < arg_steps && !in.done(); ++i) step(in, args);
    // Closes the arguments' open groups before the item begins, so the item starts at depth 0 with
    // the next unused span.
    call.args = args.finish();
  }
  Builder item(next_span);
  while (!in.done()) step(in, item);
  call.item = item.finish();
  return call;
}

}  // namespace rillo::fuzz
