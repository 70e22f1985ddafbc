//! The bridge's round-trip check: the input goes through the core (decoded
//! and encoded again there) and back, and must come back unchanged, token by
//! token, spans included.

use proc_macro::{Span, TokenStream, TokenTree};

use crate::bridge;
use crate::ffi;

/// Sends `input` through the core's echo entry the way every function-like
/// macro goes, and checks the result.
pub fn round_trip(input: TokenStream) -> TokenStream {
    let output = bridge::call_function_like(input.clone(), |sent| {
        let received = ffi::bridge_test_expand("echo", &[], sent)?;
        same_bytes(sent, &received)?;
        Ok(received)
    });
    check(&input, output)
}

/// The same for an attribute's two streams, which share one span table.
pub fn round_trip_attribute(args: TokenStream, item: TokenStream) -> TokenStream {
    let mut input = args.clone();
    input.extend(item.clone());
    let output = bridge::call_attribute(args, item, |args, item| {
        let received = ffi::bridge_test_expand("echo_attribute", args, item)?;
        same_bytes(&[args, item].concat(), &received)?;
        Ok(received)
    });
    check(&input, output)
}

/// Byte equality covers what proc_macro cannot show afterwards: the spans of
/// a group's delimiters came back as their own handles.
fn same_bytes(sent: &[u8], received: &[u8]) -> Result<(), String> {
    if sent == received {
        Ok(())
    } else {
        Err("the core changed the encoded stream".to_string())
    }
}

fn check(input: &TokenStream, output: TokenStream) -> TokenStream {
    if let Err(difference) = compare(input, &output) {
        panic!("the round trip changed the tokens: {}", difference);
    }
    output
}

/// Where a span starts and ends, and the text it covers.
fn position(span: Span) -> (usize, usize, usize, usize, Option<String>) {
    let (start, end) = (span.start(), span.end());
    (start.line(), start.column(), end.line(), end.column(), span.source_text())
}

fn same_span(what: &str, a: Span, b: Span) -> Result<(), String> {
    if position(a) == position(b) {
        Ok(())
    } else {
        Err(format!("span of {} moved from {:?} to {:?}", what, position(a), position(b)))
    }
}

/// The first difference between two streams, walked side by side.
fn compare(expected: &TokenStream, actual: &TokenStream) -> Result<(), String> {
    let mut open = vec![(expected.clone().into_iter(), actual.clone().into_iter())];
    while let Some((left, right)) = open.last_mut() {
        let pair = (left.next(), right.next());
        match pair {
            (None, None) => {
                open.pop();
            }
            (Some(TokenTree::Group(a)), Some(TokenTree::Group(b))) => {
                if a.delimiter() != b.delimiter() {
                    return Err(format!("delimiter {:?} became {:?}", a.delimiter(), b.delimiter()));
                }
                same_span("a group", a.span(), b.span())?;
                open.push((a.stream().into_iter(), b.stream().into_iter()));
            }
            (Some(TokenTree::Ident(a)), Some(TokenTree::Ident(b))) => {
                if a.to_string() != b.to_string() {
                    return Err(format!("identifier `{}` became `{}`", a, b));
                }
                same_span(&format!("`{}`", a), a.span(), b.span())?;
            }
            (Some(TokenTree::Punct(a)), Some(TokenTree::Punct(b))) => {
                if a.as_char() != b.as_char() || a.spacing() != b.spacing() {
                    return Err(format!("`{}` {:?} became `{}` {:?}", a, a.spacing(), b, b.spacing()));
                }
                same_span(&format!("`{}`", a), a.span(), b.span())?;
            }
            (Some(TokenTree::Literal(a)), Some(TokenTree::Literal(b))) => {
                if a.to_string() != b.to_string() {
                    return Err(format!("literal `{}` became `{}`", a, b));
                }
                same_span(&format!("`{}`", a), a.span(), b.span())?;
            }
            (a, b) => return Err(format!("{:?} became {:?}", a, b)),
        }
    }
    Ok(())
}
