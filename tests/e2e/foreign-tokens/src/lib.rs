//! `negative_literals! { … }` expands to its input with every `-` that is
//! followed by an integer literal made into one negative literal token
//! (`Literal::i64_unsuffixed(-2)`), at any depth: the tokens another proc
//! macro builds, which rustc hands to the next macro as it sees fit.

use proc_macro::{Group, Literal, TokenStream, TokenTree};

#[proc_macro]
pub fn negative_literals(input: TokenStream) -> TokenStream {
    let mut out = Vec::new();
    let mut trees = input.into_iter().peekable();
    while let Some(tree) = trees.next() {
        match tree {
            TokenTree::Punct(ref p) if p.as_char() == '-' => {
                let value = match trees.peek() {
                    Some(TokenTree::Literal(l)) => l.to_string().parse::<i64>().ok(),
                    _ => None,
                };
                match value {
                    Some(value) => {
                        let literal = trees.next().unwrap();
                        let mut negative = Literal::i64_unsuffixed(-value);
                        negative.set_span(literal.span());
                        out.push(TokenTree::Literal(negative));
                    }
                    None => out.push(tree),
                }
            }
            TokenTree::Group(g) => {
                let mut copy = Group::new(g.delimiter(), negative_literals(g.stream()));
                copy.set_span(g.span());
                out.push(TokenTree::Group(copy));
            }
            other => out.push(other),
        }
    }
    out.into_iter().collect()
}
