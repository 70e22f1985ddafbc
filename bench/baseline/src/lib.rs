//! Baseline for the benchmarks under bench/: a plain proc macro with no
//! dependencies that rewrites an option-less test attribute into the same
//! tokens as `#[rillo::test]`. It walks the item once and parses nothing it
//! does not need; it is not a second implementation of the attribute (no
//! options, no checks, no error recovery) and serves the benchmark only.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

#[proc_macro_attribute]
pub fn test(_args: TokenStream, item: TokenStream) -> TokenStream {
    let trees: Vec<TokenTree> = item.into_iter().collect();
    let Some((TokenTree::Group(body), head)) = trees.split_last() else {
        return quote_error("expected a function body");
    };
    let mut out = Vec::with_capacity(head.len() + 96);
    push_path(&mut out, &["core", "prelude", "v1", "test"]);
    let attr = TokenStream::from_iter(out.drain(..));
    out.push(punct('#', Spacing::Alone));
    out.push(group(Delimiter::Bracket, attr));

    // Signature without `async`; the return type is whatever follows `->`.
    let mut output: Option<Vec<TokenTree>> = None;
    let mut prev_dash = false;
    for tree in head {
        if let Some(ret) = output.as_mut() {
            ret.push(tree.clone());
        }
        match tree {
            TokenTree::Ident(id) if output.is_none() && id.to_string() == "async" => continue,
            TokenTree::Punct(p) if p.as_char() == '>' && prev_dash && output.is_none() => {
                output = Some(Vec::new());
            }
            _ => {}
        }
        prev_dash = matches!(tree, TokenTree::Punct(p) if p.as_char() == '-');
        out.push(tree.clone());
    }
    let output = match output {
        Some(ret) if !ret.is_empty() => TokenStream::from_iter(ret),
        _ => TokenStream::from(group(Delimiter::Parenthesis, TokenStream::new())),
    };

    let mut new_body = Vec::with_capacity(96);
    // let body = async { … };
    new_body.push(ident("let"));
    new_body.push(ident("body"));
    new_body.push(punct('=', Spacing::Alone));
    new_body.push(ident("async"));
    new_body.push(TokenTree::Group(body.clone()));
    new_body.push(punct(';', Spacing::Alone));
    // rillo::pin!(body);
    new_body.push(ident("rillo"));
    push_path(&mut new_body, &["pin"]);
    new_body.push(punct('!', Spacing::Alone));
    new_body.push(group(Delimiter::Parenthesis, TokenStream::from(ident("body"))));
    new_body.push(punct(';', Spacing::Alone));
    // let body: ::std::pin::Pin<&mut dyn ::std::future::Future<Output = R>> = body;
    new_body.push(ident("let"));
    new_body.push(ident("body"));
    new_body.push(punct(':', Spacing::Alone));
    push_path(&mut new_body, &["std", "pin", "Pin"]);
    new_body.push(punct('<', Spacing::Alone));
    new_body.push(punct('&', Spacing::Alone));
    new_body.push(ident("mut"));
    new_body.push(ident("dyn"));
    push_path(&mut new_body, &["std", "future", "Future"]);
    new_body.push(punct('<', Spacing::Alone));
    new_body.push(ident("Output"));
    new_body.push(punct('=', Spacing::Alone));
    new_body.extend(output);
    new_body.push(punct('>', Spacing::Joint));
    new_body.push(punct('>', Spacing::Alone));
    new_body.push(punct('=', Spacing::Alone));
    new_body.push(ident("body"));
    new_body.push(punct(';', Spacing::Alone));
    // #[allow(clippy::expect_used, clippy::diverging_sub_expression)]
    let mut lints = Vec::with_capacity(7);
    lints.push(ident("clippy"));
    push_path(&mut lints, &["expect_used"]);
    lints.push(punct(',', Spacing::Alone));
    lints.push(ident("clippy"));
    push_path(&mut lints, &["diverging_sub_expression"]);
    let allow = TokenStream::from_iter([ident("allow"), group(Delimiter::Parenthesis, TokenStream::from_iter(lints))]);
    new_body.push(punct('#', Spacing::Alone));
    new_body.push(group(Delimiter::Bracket, allow));
    // { return rillo::runtime::Builder::new_current_thread().enable_all().build()
    //       .expect("Failed building the Runtime").block_on(body); }
    let mut call = Vec::with_capacity(32);
    call.push(ident("return"));
    call.push(ident("rillo"));
    push_path(&mut call, &["runtime", "Builder", "new_current_thread"]);
    call.push(group(Delimiter::Parenthesis, TokenStream::new()));
    for method in ["enable_all", "build"] {
        call.push(punct('.', Spacing::Alone));
        call.push(ident(method));
        call.push(group(Delimiter::Parenthesis, TokenStream::new()));
    }
    call.push(punct('.', Spacing::Alone));
    call.push(ident("expect"));
    let message = TokenTree::Literal(Literal::string("Failed building the Runtime"));
    call.push(group(Delimiter::Parenthesis, TokenStream::from(message)));
    call.push(punct('.', Spacing::Alone));
    call.push(ident("block_on"));
    call.push(group(Delimiter::Parenthesis, TokenStream::from(ident("body"))));
    call.push(punct(';', Spacing::Alone));
    new_body.push(group(Delimiter::Brace, TokenStream::from_iter(call)));

    let mut braces = Group::new(Delimiter::Brace, TokenStream::from_iter(new_body));
    braces.set_span(body.span());
    out.push(TokenTree::Group(braces));
    TokenStream::from_iter(out)
}

fn ident(text: &str) -> TokenTree {
    TokenTree::Ident(Ident::new(text, Span::call_site()))
}

fn punct(ch: char, spacing: Spacing) -> TokenTree {
    TokenTree::Punct(Punct::new(ch, spacing))
}

fn group(delimiter: Delimiter, stream: TokenStream) -> TokenTree {
    TokenTree::Group(Group::new(delimiter, stream))
}

// `::a::b`: a `::` before every segment.
fn push_path(out: &mut Vec<TokenTree>, segments: &[&str]) {
    for segment in segments {
        out.push(punct(':', Spacing::Joint));
        out.push(punct(':', Spacing::Alone));
        out.push(ident(segment));
    }
}

fn quote_error(message: &str) -> TokenStream {
    let mut out = Vec::new();
    push_path(&mut out, &["core", "compile_error"]);
    out.push(punct('!', Spacing::Alone));
    out.push(group(Delimiter::Brace, TokenStream::from(TokenTree::Literal(Literal::string(message)))));
    TokenStream::from_iter(out)
}
