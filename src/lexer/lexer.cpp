/*
 * Turns source text into nested token trees. The text is first checked as UTF-8 and normalized,
 * then TreeBuilder pulls raw tokens from the scanner one at a time and appends them to the
 * innermost open frame. An opening delimiter pushes a frame, and its closing one pops it and adds
 * it to the parent as a group. The first error ends the run. Spans pass through make_span, which
 * registers a range in the map or hands back the one fixed span.
 */
#include "lexer/lexer.h"

#include "base/string.h"
#include "base/vec.h"

#include "lexer/doc_comment.h"
#include "lexer/scanner.h"
#include "text/nfc.h"
#include "text/utf8.h"
#include "tokens/vocabulary.h"

namespace rillo {
namespace {

using lexer::RawKind;
using lexer::RawToken;

// Line and column (1-based, in characters) of byte offsets, asked for in
// increasing order; a step back starts over from the beginning.
class PositionTracker {
 public:
  explicit PositionTracker(Str text) : text_(text) {}

  // Resumes from the last offset asked for, so a run of increasing offsets costs one pass over the
  // text. An offset past the end stops at the end.
  Pair<uint32_t, uint32_t> at(size_t offset) {
    if (offset < offset_) offset_ = 0, line_ = 1, column_ = 1;
    for (; offset_ < offset && offset_ < text_.size(); ++offset_) {
      auto b = static_cast<unsigned char>(text_[offset_]);
      if (b == '\n') {
        ++line_;
        column_ = 1;
      } else if ((b & 0xc0) != 0x80) {
        // UTF-8 continuation bytes (10xxxxxx) do not advance the column: in `é=`, the `=` is at
        // byte 2 but column 2.
        ++column_;
      }
    }
    return {line_, column_};
  }

  SourceRange range(size_t start, size_t end) {
    auto [line, column] = at(start);
    auto [end_line, end_column] = at(end);
    return {line, column, end_line, end_column};
  }

 private:
  Str text_;
  size_t offset_ = 0;
  uint32_t line_ = 1;
  uint32_t column_ = 1;
};

// Turns raw tokens into token trees. Spans come from the map, or are all
// `fixed` when there is no map.
class TreeBuilder {
 public:
  TreeBuilder(Str text, SourceMap* map, Span fixed) : text_(text), map_(map), fixed_(fixed), positions_(text) {}

  // frames_[0] is the top level and has no delimiter, so more than one frame means something is
  // still open. Scanning starts at `pos`, while positions are still counted from the start of the
  // text.
  Result<TokenStream> run(size_t pos) {
    frames_.push_back(Frame{});
    bool prev_punct = false;
    while (pos < text_.size()) {
      lexer::Scanned scanned = lexer::scan_token(text_, pos);
      if (scanned.failure) return fail(scanned.failure->message, scanned.failure->start, scanned.failure->end);
      const RawToken& t = scanned.token;
      pos = t.end;
      // Two punctuation tokens with nothing between them: the earlier one, still last in the
      // stream, becomes Joint. In `+=` the `+` is changed when `=` arrives; in `+ =` the
      // whitespace token clears prev_punct and `+` stays Alone.
      if (t.kind == RawKind::Punct && prev_punct) {
        frames_.back().stream[frames_.back().stream.size() - 1].punct()->spacing = Spacing::Joint;
      }
      prev_punct = t.kind == RawKind::Punct;
      if (t.kind == RawKind::Whitespace) continue;
      if (auto error = token(t)) return rillo::move(*error);
    }
    if (frames_.size() > 1) {
      // Only the innermost unclosed delimiter is reported, at its opening character.
      const Frame& frame = frames_.back();
      String message = "unclosed delimiter: `";
      message += delimiter_chars(frame.delimiter)[0];
      message += '`';
      return MacroError::at(make_span(frame.open_range), rillo::move(message));
    }
    return rillo::move(frames_.back().stream);
  }

 private:
  struct Frame {
    Delimiter delimiter = Delimiter::None;
    SourceRange open_range;
    Span open_span;
    TokenStream stream;
  };

  Str text_;
  SourceMap* map_;
  Span fixed_;
  PositionTracker positions_;
  Vec<Frame> frames_;

  // With a map, each call adds a new range, so tokens meant to share a span must reuse one result.
  Span make_span(const SourceRange& range) { return map_ != nullptr ? map_->add(range) : fixed_; }
  Span span(size_t start, size_t end) { return make_span(positions_.range(start, end)); }

  MacroError fail(String message, size_t start, size_t end) {
    return MacroError::at(span(start, end), rillo::move(message));
  }

  TokenStream& out() { return frames_.back().stream; }

  // Appends one raw token to the current frame, or returns the error that ends the run.
  Option<MacroError> token(const RawToken& t) {
    Str source = text_.substr(t.start, t.end - t.start);
    switch (t.kind) {
      // Names are normalized to NFC, as rustc does.
      case RawKind::Ident:
        out().push_back(Ident{unicode::nfc(source), false, span(t.start, t.end)});
        break;
      case RawKind::RawIdent:
        out().push_back(Ident{unicode::nfc(source.substr(2)), true, span(t.start, t.end)});
        break;
      case RawKind::Lifetime:
      case RawKind::RawLifetime: {
        // The quote and the name both get the span of the whole lifetime.
        Span s = span(t.start, t.end);
        bool raw = t.kind == RawKind::RawLifetime;
        out().push_back(Punct{'\'', Spacing::Joint, s});
        // Drops `'r#` (3 bytes) or just `'` (1 byte) from the name.
        out().push_back(Ident{unicode::nfc(source.substr(raw ? 3 : 1)), raw, s});
        break;
      }
      case RawKind::Literal:
        out().push_back(Literal{String(source), span(t.start, t.end)});
        break;
      case RawKind::Punct:
        out().push_back(Punct{source[0], Spacing::Alone, span(t.start, t.end)});
        break;
      case RawKind::DocComment:
        lexer::push_doc_comment(out(), text_.substr(t.content_start, t.content_end - t.content_start), t.inner,
                                span(t.start, t.end));
        break;
      case RawKind::Open: {
        // With a limit of 2, the third nested opener finds 3 frames and fails.
        if (frames_.size() > MAX_TOKEN_DEPTH) {  // the top level is a frame too
          return fail("delimiters nested more than " + to_string(MAX_TOKEN_DEPTH) + " deep", t.start, t.end);
        }
        // The range is kept beside its span because the closing delimiter needs the line and
        // column to build the group's range.
        SourceRange range = positions_.range(t.start, t.end);
        frames_.push_back(Frame{*delimiter_opened_by(source[0]), range, make_span(range), {}});
        break;
      }
      case RawKind::Close: {
        char close = source[0];
        if (frames_.size() == 1) {
          return fail(String("unexpected closing delimiter: `") + close + "`", t.start, t.end);
        }
        if (delimiter_closed_by(close) != frames_.back().delimiter) {
          // From the delimiter left open to the one that does not close it.
          return MacroError(String("mismatched closing delimiter: `") + close + "`", frames_.back().open_span,
                            span(t.start, t.end));
        }
        SourceRange close_range = positions_.range(t.start, t.end);
        // The frame must be popped before out() is called, so that the group lands in the parent's
        // stream and not in its own.
        Frame frame = rillo::move(frames_.back());
        frames_.pop_back();
        // For `(a)` at the start of a line this is columns 1 to 4, end exclusive.
        SourceRange whole{frame.open_range.line, frame.open_range.column, close_range.end_line, close_range.end_column};
        Span whole_span = make_span(whole);
        out().push_back(Group(frame.delimiter, rillo::move(frame.stream), whole_span, frame.open_span,
                              make_span(close_range)));
        break;
      }
      case RawKind::Whitespace:
        break;
    }
    return NONE;
  }
};

// Where rustc reports text that is not UTF-8: the line and column of the
// first bad byte.
MacroError invalid_utf8(Str source, size_t offset, SourceMap* map, Span fixed) {
  PositionTracker positions(source);
  SourceRange range = positions.range(offset, offset);
  // Widens the empty range to one column without decoding the bad byte.
  range.end_column += 1;
  Span span = map != nullptr ? map->add(range) : fixed;
  return MacroError::at(span, "invalid utf-8 in source text");
}

Result<TokenStream> lex_text(Str source, SourceMap* map, Span fixed) {
  // Must come first, since the scanner decodes characters and expects well-formed UTF-8.
  if (auto bad = utf8::first_invalid(source)) return invalid_utf8(source, *bad, map, fixed);
  // As rustc reads a source file: no byte order mark, `\r\n` as `\n`.
  if (source.substr(0, 3) == "\xef\xbb\xbf") source.remove_prefix(3);
  String text;
  text.reserve(source.size());
  for (size_t i = 0; i < source.size(); ++i) {
    // Drops a `\r` only directly before `\n`; `\r\r\n` becomes `\r\n`, and the `\r` left over is
    // the scanner's to judge.
    if (source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n') continue;
    text += source[i];
  }
  // Offsets from here on refer to the normalized text. Skipping the shebang by offset keeps its
  // line in the line count.
  return TreeBuilder(text, map, fixed).run(lexer::shebang_length(text));
}

}  // namespace

Result<TokenStream> lex(Str source, SourceMap& map) { return lex_text(source, &map, Span::call_site()); }

Result<TokenStream> lex_at(Str source, Span span) { return lex_text(source, nullptr, span); }

}  // namespace rillo
