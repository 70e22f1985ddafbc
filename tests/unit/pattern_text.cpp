#include "pattern_text.h"

#include <cctype>
#include <stdexcept>

namespace rillo::testing {
namespace {

// A small reader of test text (patterns only), until tests can use the lexer.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  TokenStream stream(char close) {
    TokenStream out;
    while (true) {
      while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      if (pos_ == text_.size()) {
        if (close != 0) throw std::invalid_argument("unclosed group");
        return out;
      }
      char c = text_[pos_];
      if (c == close) {
        ++pos_;
        return out;
      }
      if (c == '(' || c == '[' || c == '{') {
        ++pos_;
        Span open = next_span();
        char end = c == '(' ? ')' : c == '[' ? ']' : '}';
        TokenStream inner = stream(end);
        Span close_span = next_span();
        Delimiter d = c == '(' ? Delimiter::Parenthesis : c == '[' ? Delimiter::Bracket : Delimiter::Brace;
        out.push_back(Group(d, std::move(inner), next_span(), open, close_span));
      } else if (c == '"' || (c == 'b' && peek(1) == '"')) {
        std::size_t start = pos_;
        pos_ += c == 'b' ? 2 : 1;
        while (text_[pos_] != '"') pos_ += text_[pos_] == '\\' ? 2 : 1;
        ++pos_;
        out.push_back(Literal{std::string(text_.substr(start, pos_ - start)), next_span()});
      } else if (c == '\'' && (peek(2) == '\'' || peek(1) == '\\' || static_cast<unsigned char>(peek(1)) >= 0x80)) {
        std::size_t start = pos_++;
        while (text_[pos_] != '\'') pos_ += text_[pos_] == '\\' ? 2 : 1;
        ++pos_;
        out.push_back(Literal{std::string(text_.substr(start, pos_ - start)), next_span()});
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' ||
                                       (text_[pos_] == '.' && std::isdigit(static_cast<unsigned char>(peek(1))))))
          ++pos_;
        out.push_back(Literal{std::string(text_.substr(start, pos_ - start)), next_span()});
      } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        bool raw = c == 'r' && peek(1) == '#';
        if (raw) pos_ += 2;
        std::size_t start = pos_;
        while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
          ++pos_;
        out.push_back(Ident{std::string(text_.substr(start, pos_ - start)), raw, next_span()});
      } else {
        ++pos_;
        bool joint = pos_ < text_.size() && std::ispunct(static_cast<unsigned char>(text_[pos_])) &&
                     std::string_view("()[]{}\"_").find(text_[pos_]) == std::string_view::npos;
        out.push_back(Punct{c, joint ? Spacing::Joint : Spacing::Alone, next_span()});
      }
    }
  }

 private:
  char peek(std::size_t n) const { return pos_ + n < text_.size() ? text_[pos_ + n] : 0; }
  Span next_span() { return Span::from_handle(++last_span_); }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::uint32_t last_span_ = 0;
};

void flatten_into(const TokenStream& stream, std::vector<Flat>& out) {
  for (const TokenTree& tree : stream) {
    if (const Group* group = tree.group()) {
      static constexpr const char* OPEN[] = {"(", "{", "[", "<none"};
      static constexpr const char* CLOSE[] = {")", "}", "]", "none>"};
      auto d = static_cast<int>(group->delimiter());
      out.push_back({OPEN[d], group->span_open().handle(), false});
      flatten_into(group->stream(), out);
      out.push_back({CLOSE[d], group->span_close().handle(), false});
    } else if (const Ident* ident = tree.ident()) {
      out.push_back({(ident->raw ? "r#" : "") + ident->text, ident->span.handle(), false});
    } else if (const Punct* punct = tree.punct()) {
      out.push_back({std::string(1, punct->ch), punct->span.handle(), punct->spacing == Spacing::Joint});
    } else {
      out.push_back({tree.literal()->text, tree.span().handle(), false});
    }
  }
}

}  // namespace

TokenStream tokens(std::string_view text) { return Reader(text).stream(0); }

std::vector<Flat> flatten(const TokenStream& stream) {
  std::vector<Flat> out;
  flatten_into(stream, out);
  return out;
}

}  // namespace rillo::testing
