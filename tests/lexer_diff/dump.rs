// Prints the tokens rustc hands a function-like macro, one tree per line, in
// the format of `lexer_dump`. The invocation is written `dump::dump!{` on the
// first line of a file with the text under test from line 2 on, so lines are
// reported one less than rustc sees them.
extern crate proc_macro;

use proc_macro::{Delimiter, Span, Spacing, TokenStream, TokenTree};
use std::fmt::Write;

fn span_text(span: Span) -> String {
    let (start, end) = (span.start(), span.end());
    format!("{}:{}-{}:{}", start.line() - 1, start.column(), end.line() - 1, end.column())
}

fn dump_stream(stream: TokenStream, depth: usize, out: &mut String) {
    for tree in stream {
        let indent = "  ".repeat(depth);
        match tree {
            TokenTree::Group(group) => {
                let delimiter = match group.delimiter() {
                    Delimiter::Parenthesis => "()",
                    Delimiter::Brace => "{}",
                    Delimiter::Bracket => "[]",
                    Delimiter::None => "none",
                };
                let _ = writeln!(
                    out,
                    "{indent}group {delimiter} {} open {} close {}",
                    span_text(group.span()),
                    span_text(group.span_open()),
                    span_text(group.span_close())
                );
                dump_stream(group.stream(), depth + 1, out);
            }
            TokenTree::Ident(ident) => {
                let _ = writeln!(out, "{indent}ident {} {}", ident, span_text(ident.span()));
            }
            TokenTree::Punct(punct) => {
                let spacing = if punct.spacing() == Spacing::Joint { "joint" } else { "alone" };
                let _ = writeln!(out, "{indent}punct {} {spacing} {}", punct.as_char(), span_text(punct.span()));
            }
            TokenTree::Literal(literal) => {
                let _ = writeln!(out, "{indent}literal {} {}", literal, span_text(literal.span()));
            }
        }
    }
}

#[proc_macro]
pub fn dump(input: TokenStream) -> TokenStream {
    let mut out = String::new();
    dump_stream(input, 0, &mut out);
    let path = std::env::var("LEXER_DIFF_OUT").expect("LEXER_DIFF_OUT names the output file");
    std::fs::write(path, out).expect("writing the dump");
    TokenStream::new()
}
