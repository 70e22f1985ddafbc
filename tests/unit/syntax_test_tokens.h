#pragma once

// A small tokenizer for the syntax tests: enough Rust to write test inputs as
// text. Every token gets the next span handle, starting at 1, in source
// order; a group's opening delimiter takes a handle, its closing delimiter
// the next one after its contents, and its whole span is OPEN + 1000.

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "tokens/print.h"
#include "tokens/token_stream.h"

namespace rillo::test_tokens {

inline Span s(std::uint32_t handle) { return Span::from_handle(handle); }

class MiniLexer {
 public:
  explicit MiniLexer(std::string_view src) : src_(src) {}

  TokenStream run() {
    std::vector<TokenStream> stack(1);
    std::vector<std::pair<char, std::uint32_t>> opens;
    while (true) {
      skip_space();
      if (i_ == src_.size()) break;
      char c = src_[i_];
      if (c == '(' || c == '[' || c == '{') {
        opens.emplace_back(c, next_++);
        stack.emplace_back();
        ++i_;
      } else if (c == ')' || c == ']' || c == '}') {
        auto [open, handle] = opens.back();
        opens.pop_back();
        TokenStream inner = std::move(stack.back());
        stack.pop_back();
        Delimiter d = open == '(' ? Delimiter::Parenthesis : open == '[' ? Delimiter::Bracket : Delimiter::Brace;
        stack.back().push_back(Group(d, std::move(inner), s(handle + 1000), s(handle), s(next_++)));
        ++i_;
      } else {
        stack.back().push_back(token());
      }
    }
    return std::move(stack.front());
  }

 private:
  void skip_space() {
    while (i_ < src_.size() && std::isspace(static_cast<unsigned char>(src_[i_]))) ++i_;
  }
  bool ident_char(char c) const { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

  TokenTree token() {
    std::size_t start = i_;
    char c = src_[i_];
    Span span = s(next_++);
    if (c == 'r' && i_ + 1 < src_.size() && src_[i_ + 1] == '#' && i_ + 2 < src_.size() && ident_char(src_[i_ + 2])) {
      i_ += 2;
      while (i_ < src_.size() && ident_char(src_[i_])) ++i_;
      return Ident{std::string(src_.substr(start + 2, i_ - start - 2)), true, span};
    }
    // Quoted forms, with an optional prefix and raw hashes.
    std::size_t j = i_;
    while (j < src_.size() && (src_[j] == 'b' || src_[j] == 'c' || src_[j] == 'r') && j - i_ < 2) ++j;
    std::size_t hashes = 0;
    if (j > i_ && src_[j - 1] == 'r') {
      while (j < src_.size() && src_[j] == '#') ++j, ++hashes;
    }
    if (j < src_.size() && (src_[j] == '"' || (src_[j] == '\'' && hashes == 0 && j + 2 < src_.size() &&
                                               (src_[j + 2] == '\'' || src_[j + 1] == '\\')))) {
      char q = src_[j];
      bool raw = j > i_ && src_[j - 1 - hashes] == 'r';
      i_ = j + 1;
      while (i_ < src_.size()) {
        if (!raw && src_[i_] == '\\') {
          i_ += 2;
          continue;
        }
        if (src_[i_] == q && src_.substr(i_ + 1, hashes) == std::string(hashes, '#')) break;
        ++i_;
      }
      i_ += 1 + hashes;
      while (i_ < src_.size() && ident_char(src_[i_])) ++i_;  // suffix
      return Literal{std::string(src_.substr(start, i_ - start)), span};
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      while (i_ < src_.size() &&
             (ident_char(src_[i_]) || (src_[i_] == '.' && i_ + 1 < src_.size() && std::isdigit(static_cast<unsigned char>(src_[i_ + 1]))) ||
              ((src_[i_] == '+' || src_[i_] == '-') && (src_[i_ - 1] == 'e' || src_[i_ - 1] == 'E') && src_.substr(start, 2) != "0x")))
        ++i_;
      return Literal{std::string(src_.substr(start, i_ - start)), span};
    }
    if (ident_char(c)) {
      while (i_ < src_.size() && ident_char(src_[i_])) ++i_;
      return Ident{std::string(src_.substr(start, i_ - start)), false, span};
    }
    ++i_;
    bool joint = i_ < src_.size() && std::string_view("!#$%&*+,-./:;<=>?@^|~'").find(src_[i_]) != std::string_view::npos;
    // A lifetime's quote is joint to its name.
    if (c == '\'') joint = true;
    return Punct{c, joint ? Spacing::Joint : Spacing::Alone, span};
  }

  std::string_view src_;
  std::size_t i_ = 0;
  std::uint32_t next_ = 1;
};

inline TokenStream toks(std::string_view src) { return MiniLexer(src).run(); }

}  // namespace rillo::test_tokens
