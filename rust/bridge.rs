//! The Rust half of the bridge: the compiler's tokens to the wire encoding
//! and back, with the call's spans kept here in a table whose indices are
//! the handles the core sees (index 0 is the call site, the core's handle 0).
//! Both directions are iterative over nesting and linear in the tokens.
//!
//! Two limits of proc_macro's API, not of the core: a new group can have
//! one span only, so a group the core returns gets its whole span, and the
//! spans of its delimiters, which the core keeps, end here. And rustc's
//! parser reads through an invisible group (`Delimiter::None`) that a macro
//! builds, unlike the one it put around a `$e:expr` fragment, so `$e * 2`
//! on `1 + 2` rebuilt by any proc macro reads `1 + 2 * 2`; only a stream
//! handed back untouched keeps the compiler's own group.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

use crate::ffi;
use crate::wire::{self, Event, Reader, Writer};

/// The spans of one call; dropped when the call returns.
struct Spans {
    table: Vec<Span>,
    groups: Vec<Option<Group>>,
    /// The input's `$crate` identifiers by span handle, in handle order:
    /// proc_macro cannot make one (`Ident::new("$crate", _)` panics), so
    /// the core's answer names them and they go back as they came, with
    /// their span and hygiene.
    crate_idents: Vec<(u32, Ident)>,
}

impl Spans {
    fn new() -> Self {
        Spans { table: vec![Span::call_site()], groups: vec![None], crate_idents: Vec::new() }
    }

    fn keep_crate_ident(&mut self, handle: u32, ident: Ident) {
        self.crate_idents.push((handle, ident));
    }

    fn crate_ident(&self, handle: u32) -> Result<Ident, String> {
        match self.crate_idents.binary_search_by_key(&handle, |(h, _)| *h) {
            Ok(at) => Ok(self.crate_idents[at].1.clone()),
            Err(_) => Err(format!("malformed token stream: no input `$crate` has span handle {}", handle)),
        }
    }

    fn add(&mut self, span: Span) -> u32 {
        let handle = u32::try_from(self.table.len()).expect("more than 2^32 spans in one macro call");
        self.table.push(span);
        self.groups.push(None);
        handle
    }

    /// The input group whose whole span got `handle`, which the core may
    /// hand back unchanged (wire::ORIGINAL).
    fn keep_group(&mut self, handle: u32, group: Group) {
        self.groups[handle as usize] = Some(group);
    }

    fn group(&self, handle: u32) -> Result<Group, String> {
        match self.groups.get(handle as usize) {
            Some(Some(group)) => Ok(group.clone()),
            _ => Err(format!("malformed token stream: no input group has span handle {}", handle)),
        }
    }

    fn get(&self, handle: u32) -> Result<Span, String> {
        self.table
            .get(handle as usize)
            .copied()
            .ok_or_else(|| format!("malformed token stream: unknown span handle {}", handle))
    }
}

/// Runs the attribute macro `name` of the core.
pub fn attribute(name: &str, args: TokenStream, item: TokenStream) -> TokenStream {
    attribute_call(args, item, Body::Full, |args, item| ffi::expand(name, args, item))
}

/// Runs the entry attribute `name` of the core (one whose MacroDecl has
/// `foreign_body`): the parenthesised and braced groups directly inside
/// the item's body stay here and cross as references (wire::FOREIGN), since
/// the core reads only the body's top-level trees and its attributes.
pub fn entry_attribute(name: &str, args: TokenStream, item: TokenStream) -> TokenStream {
    attribute_call(args, item, Body::Foreign, |args, item| ffi::expand(name, args, item))
}

/// What a function-like macro answers to input nested deeper than the
/// bridge takes (an attribute answers its item and an error).
#[derive(Clone, Copy, PartialEq, Eq)]
pub enum TooDeep {
    /// Fails the invocation with the bridge's message.
    Panic,
    /// The input, unchanged.
    InputBack,
}

/// Runs the function-like macro `name` of the core.
pub fn function_like(name: &str, input: TokenStream, too_deep: TooDeep) -> TokenStream {
    if too_deep == TooDeep::InputBack {
        let mut spans = Spans::new();
        return match encode(input.clone(), &mut spans, Body::Full) {
            Ok(encoded) => finish(ffi::expand(name, &[], &encoded), &spans),
            Err(_) => input,
        };
    }
    call_function_like(input, |input| ffi::expand(name, &[], input))
}

/// Encodes both streams with one span table, hands them to `call`, and
/// gives back the tokens of its encoded result.
#[cfg(feature = "bridge-test")]
pub fn call_attribute(
    args: TokenStream,
    item: TokenStream,
    call: impl FnOnce(&[u8], &[u8]) -> Result<Vec<u8>, String>,
) -> TokenStream {
    attribute_call(args, item, Body::Full, call)
}

/// Input nested deeper than the bridge takes is answered as bad input is:
/// the item as it came, then one error at the first group past the bound.
fn attribute_call(
    args: TokenStream,
    item: TokenStream,
    body: Body,
    call: impl FnOnce(&[u8], &[u8]) -> Result<Vec<u8>, String>,
) -> TokenStream {
    let mut spans = Spans::new();
    let encoded = encode(args, &mut spans, Body::Full)
        .and_then(|args| Ok((args, encode(item.clone(), &mut spans, body)?)));
    match encoded {
        Ok((args, encoded_item)) => finish(call(&args, &encoded_item), &spans),
        Err(too_deep) => {
            let mut out = item;
            out.extend(compile_error(&wire::nesting_error_message(), too_deep));
            out
        }
    }
}

/// As `call_attribute`, for one stream; input nested too deep fails the
/// invocation.
pub fn call_function_like(input: TokenStream, call: impl FnOnce(&[u8]) -> Result<Vec<u8>, String>) -> TokenStream {
    let mut spans = Spans::new();
    let input = encode(input, &mut spans, Body::Full).unwrap_or_else(|_| panic!("{}", wire::nesting_message()));
    finish(call(&input), &spans)
}

/// `::core::compile_error! { "message" }`, every token at `span`.
fn compile_error(message: &str, span: Span) -> TokenStream {
    let joint = |ch| TokenTree::Punct(Punct::new(ch, Spacing::Joint));
    let alone = |ch| TokenTree::Punct(Punct::new(ch, Spacing::Alone));
    let mut message = TokenTree::Literal(Literal::string(message));
    message.set_span(span);
    let trees = [
        joint(':'),
        alone(':'),
        TokenTree::Ident(Ident::new("core", span)),
        joint(':'),
        alone(':'),
        TokenTree::Ident(Ident::new("compile_error", span)),
        alone('!'),
        TokenTree::Group(Group::new(Delimiter::Brace, message.into())),
    ];
    trees
        .into_iter()
        .map(|mut tree| {
            tree.set_span(span);
            tree
        })
        .collect()
}

/// How the groups inside a function item's body are encoded.
#[derive(Clone, Copy, PartialEq, Eq)]
enum Body {
    /// Tree by tree, like every other group.
    Full,
    /// The body's direct parenthesised and braced children as foreign
    /// groups; its bracket and invisible groups in full.
    Foreign,
}

/// The result's tokens; a failure of the core becomes a panic with its
/// message, which the compiler reports as the failure of this invocation.
fn finish(result: Result<Vec<u8>, String>, spans: &Spans) -> TokenStream {
    let bytes = result.unwrap_or_else(|message| panic!("{}", message));
    decode(&bytes, spans).unwrap_or_else(|message| panic!("rillo-macros internal error: {}", message))
}

fn delimiter_code(delimiter: Delimiter) -> u8 {
    match delimiter {
        Delimiter::Parenthesis => wire::PARENTHESIS,
        Delimiter::Brace => wire::BRACE,
        Delimiter::Bracket => wire::BRACKET,
        Delimiter::None => wire::NONE,
    }
}

fn delimiter_of(code: u8) -> Delimiter {
    match code {
        wire::PARENTHESIS => Delimiter::Parenthesis,
        wire::BRACE => Delimiter::Brace,
        wire::BRACKET => Delimiter::Bracket,
        _ => Delimiter::None,
    }
}

/// The wire encoding of `stream`, its spans added to `spans`; for nesting
/// deeper than the bridge takes, the span of the first group past the bound. With `Body::Foreign`, the item's
/// body is its last top-level brace group (as the core finds it).
fn encode(stream: TokenStream, spans: &mut Spans, body: Body) -> Result<Vec<u8>, Span> {
    let mut out = Writer::default();
    let top: Vec<TokenTree> = stream.into_iter().collect();
    let body_index = match body {
        Body::Full => None,
        Body::Foreign => top
            .iter()
            .rposition(|tree| matches!(tree, TokenTree::Group(group) if group.delimiter() == Delimiter::Brace)),
    };
    let mut top_index = 0usize; // of the next top-level tree
    let stream: TokenStream = top.into_iter().collect();
    let mut open = vec![stream.into_iter()];
    loop {
        let depth = open.len();
        let in_body = depth == 2 && body_index == Some(top_index - 1);
        if depth == 1 {
            top_index += 1;
        }
        let iter = match open.last_mut() {
            Some(iter) => iter,
            None => break,
        };
        match iter.next() {
            None => {
                open.pop();
                if !open.is_empty() {
                    out.event(&Event::Close);
                }
            }
            Some(TokenTree::Group(group))
                if in_body && matches!(group.delimiter(), Delimiter::Parenthesis | Delimiter::Brace) =>
            {
                let span = spans.add(group.span());
                let open_span = spans.add(group.span_open());
                let close_span = spans.add(group.span_close());
                out.event(&Event::Foreign {
                    delimiter: delimiter_code(group.delimiter()),
                    span,
                    open: open_span,
                    close: close_span,
                });
                spans.keep_group(span, group);
            }
            Some(TokenTree::Group(group)) => {
                if open.len() > wire::MAX_DEPTH {
                    return Err(group.span());
                }
                let span = spans.add(group.span());
                let open_span = spans.add(group.span_open());
                let close_span = spans.add(group.span_close());
                out.event(&Event::Open {
                    delimiter: delimiter_code(group.delimiter()),
                    span,
                    open: open_span,
                    close: close_span,
                });
                open.push(group.stream().into_iter());
                spans.keep_group(span, group);
            }
            Some(TokenTree::Ident(ident)) => {
                let printed = ident.to_string();
                let (raw, text) = match printed.strip_prefix("r#") {
                    Some(text) => (true, text),
                    None => (false, printed.as_str()),
                };
                let span = spans.add(ident.span());
                out.event(&Event::Ident { raw, text, span });
                if !raw && text == wire::DOLLAR_CRATE {
                    spans.keep_crate_ident(span, ident);
                }
            }
            Some(TokenTree::Punct(punct)) => {
                let joint = punct.spacing() == Spacing::Joint;
                out.event(&Event::Punct { ch: punct.as_char(), joint, span: spans.add(punct.span()) });
            }
            Some(TokenTree::Literal(literal)) => {
                let text = literal.to_string();
                out.event(&Event::Literal { text: &text, span: spans.add(literal.span()) });
            }
        }
    }
    Ok(out.bytes)
}

/// The stream that `bytes` encode, every handle looked up in `spans`. A
/// group takes its whole span: proc_macro can give a new group no other, so
/// its delimiters' own spans, which the core keeps, end here.
fn decode(bytes: &[u8], spans: &Spans) -> Result<TokenStream, String> {
    let mut reader = Reader::new(bytes);
    let mut top: Vec<TokenTree> = Vec::new();
    let mut open: Vec<(Delimiter, Span, Vec<TokenTree>)> = Vec::new();
    while let Some(event) = reader.next_event()? {
        let tree: TokenTree = match event {
            Event::Open { delimiter, span, open: open_span, close } => {
                spans.get(open_span)?;
                spans.get(close)?;
                open.push((delimiter_of(delimiter), spans.get(span)?, Vec::new()));
                continue;
            }
            Event::Close => {
                let (delimiter, span, trees) = open.pop().ok_or("malformed token stream: unbalanced group")?;
                let mut group = Group::new(delimiter, trees.into_iter().collect());
                group.set_span(span);
                group.into()
            }
            Event::Ident { raw, text, span } => {
                if raw {
                    Ident::new_raw(text, spans.get(span)?).into()
                } else if text == wire::DOLLAR_CRATE {
                    spans.crate_ident(span)?.into()
                } else {
                    Ident::new(text, spans.get(span)?).into()
                }
            }
            Event::Punct { ch, joint, span } => {
                let mut punct = Punct::new(ch, if joint { Spacing::Joint } else { Spacing::Alone });
                punct.set_span(spans.get(span)?);
                punct.into()
            }
            Event::Original { span } => spans.group(span)?.into(),
            // The reader never gives it: the tag is the compiler's side's own.
            Event::Foreign { .. } => return Err("malformed token stream: a foreign group from the core".to_string()),
            Event::Literal { text, span } => {
                let mut literal: Literal =
                    text.parse().map_err(|_| format!("malformed token stream: invalid literal `{}`", text))?;
                literal.set_span(spans.get(span)?);
                literal.into()
            }
        };
        match open.last_mut() {
            Some((_, _, trees)) => trees.push(tree),
            None => top.push(tree),
        }
    }
    Ok(top.into_iter().collect())
}
