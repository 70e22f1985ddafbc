#include "tokens/print.h"

#include "base/str.h"

#include "tokens/tree_walk.h"
#include "tokens/vocabulary.h"

namespace rillo {
namespace {

bool is_spaced_keyword(const Ident& ident) { return !ident.raw && (keyword_roles(ident.text) & keyword::SPACED); }

// A literal's text as source. Reading source turns `\r\n` into `\n`, so a
// carriage return that a literal holds before a line feed (only possible in
// the whitespace after a `\` line continuation) is written twice.
String literal_source(const String& text) {
  String out;
  out.reserve(text.size() + 1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && i > 0 && text[i - 1] == '\r') out += '\r';
    out += text[i];
  }
  return out;
}

// What the previous token was, as far as spacing decisions need to know.
enum class Prev { Start, Word, JointPunct, Punct, NoSpaceAfter, Group };

class Printer {
 public:
  String out;

  void stream(const TokenStream& s) {
    TreeWalk walk(s);
    while (TreeWalk::Step step = walk.next()) {
      if (step.tree == nullptr) {
        if (step.left != nullptr) close_group(*step.left);
        continue;
      }
      const TokenTree& tree = *step.tree;
      if (const Group* group = tree.group()) {
        Str chars = delimiter_chars(group->delimiter());
        if (!chars.empty()) {
          char open = chars[0];
          bool tight = open != '{' && ((prev_ == Prev::Word && !after_keyword_) || prev_ == Prev::Group);
          space_before(tight || prev_ == Prev::NoSpaceAfter || prev_ == Prev::JointPunct ||
                       last_was_bang_or_hash());
          out += open;
          prev_ = open == '{' ? Prev::Punct : Prev::Start;
          if (group->is_foreign()) out += "…";
          // An empty group prints as `()`, not `( )`.
          if (group->stream().empty()) {
            out += chars[1];
            prev_ = Prev::Group;
            continue;
          }
        }
        walk.enter(*group);
        continue;
      }
      if (const Ident* ident = tree.ident()) {
        word(ident->raw ? "r#" + ident->text : ident->text);
        after_keyword_ = is_spaced_keyword(*ident);
      } else if (const Literal* literal = tree.literal()) {
        if (literal->text.find("\r\n") == String::npos) {
          word(literal->text);
        } else {
          word(literal_source(literal->text));
        }
      } else if (const Punct* punct = tree.punct()) {
        const TokenTree* next = walk.following();
        bool dot_follows = next != nullptr && is_punct(*next, '.');
        this->punct(*punct, dot_follows);
      }
    }
  }

 private:
  Prev prev_ = Prev::Start;
  char last_punct_ = 0;
  bool after_number_ = false;  // the last token printed was a number literal
  bool number_ends_with_dot_ = false;  // …such as `1.`
  bool after_keyword_ = false;  // the last token printed was a keyword::SPACED one

  // After the trees of a group that was entered.
  void close_group(const Group& group) {
    Str chars = delimiter_chars(group.delimiter());
    if (chars.empty()) {
      prev_ = Prev::Word;  // end of an invisible group
      return;
    }
    if (chars[1] == '}' && prev_ != Prev::Start) out += ' ';
    out += chars[1];
    prev_ = Prev::Group;
  }

  bool last_was_bang_or_hash() const {
    return (prev_ == Prev::Punct || prev_ == Prev::NoSpaceAfter) && (last_punct_ == '!' || last_punct_ == '#');
  }

  void space_before(bool tight) {
    if (prev_ != Prev::Start && !tight) out += ' ';
  }

  void word(const String& text) {
    space_before(prev_ == Prev::JointPunct || prev_ == Prev::NoSpaceAfter);
    out += text;
    prev_ = Prev::Word;
    after_keyword_ = false;
    after_number_ = !text.empty() && text[0] >= '0' && text[0] <= '9';
    number_ends_with_dot_ = after_number_ && text.back() == '.';
  }

  // `dot_follows`: the next tree of the same stream is a `.`.
  void punct(const Punct& p, bool dot_follows) {
    bool tight = prev_ == Prev::JointPunct || prev_ == Prev::NoSpaceAfter;
    // No space before separators and the method-call dot.
    if (p.ch == ',' || p.ch == ';' || p.ch == '.') tight = tight || prev_ != Prev::Start;
    // `1 .0`, `1 .-` and `1. ..` would read back as other numbers; `0..5`
    // would not.
    if (p.ch == '.' && prev_ == Prev::Word && after_number_ &&
        (p.spacing == Spacing::Alone || !dot_follows || number_ends_with_dot_)) {
      tight = false;
    }
    // `x: T` and `a::b`: a colon hugs the word before it.
    if (p.ch == ':' && ((prev_ == Prev::Word && !after_keyword_) || prev_ == Prev::Group)) tight = true;
    // `name!(…)`: a macro call's `!` hugs its name.
    if (p.ch == '!' && prev_ == Prev::Word && !after_keyword_) tight = true;
    // After a character that stands alone, a space keeps it alone.
    if (prev_ == Prev::Punct || prev_ == Prev::NoSpaceAfter) tight = false;
    space_before(tight);
    out += p.ch;
    bool path_sep = p.ch == ':' && prev_ == Prev::JointPunct && last_punct_ == ':';
    last_punct_ = p.ch;
    if (p.spacing == Spacing::Joint) {
      prev_ = Prev::JointPunct;
    } else if (path_sep || p.ch == '.' || p.ch == '#' || p.ch == '\'' || p.ch == '$') {
      prev_ = Prev::NoSpaceAfter;
    } else {
      prev_ = Prev::Punct;
    }
  }
};

}  // namespace

String to_string(const TokenStream& stream) {
  Printer printer;
  printer.stream(stream);
  return rillo::move(printer.out);
}

String to_string(const TokenTree& tree) {
  TokenStream stream;
  stream.push_back(tree);
  return to_string(stream);
}

}  // namespace rillo
