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

/// What the core may name by a span handle with wire::ORIGINAL.
enum Kept {
    /// An input group, handed back as it came.
    Group(Group),
    /// The trees of a function body after its inner attributes, spliced
    /// in place of the reference (wire.rs, FOREIGN with NONE).
    Trees(TokenStream),
}

/// The spans of one call; dropped when the call returns.
struct Spans {
    table: Vec<Span>,
    /// By span handle, in handle order.
    kept: Vec<(u32, Kept)>,
    /// Input identifiers that go back as the very identifiers the compiler
    /// sent, span and hygiene included, not made anew from their text: each
    /// `$crate`, and those that proc_macro may not make or must ask the
    /// compiler to check (see `kept_as_sent`). By span handle, in handle
    /// order, with the text as sent.
    idents: Vec<(u32, Ident, bool, Text)>,
    /// Every input literal, by span handle in handle order, with its text:
    /// one the answer holds unchanged goes back as it came, without parsing
    /// its text again (which for a literal recovered from a lexer error
    /// would report that error a second time).
    literals: Vec<(u32, Literal, Text)>,
    /// The texts of `idents` and `literals`.
    texts: String,
}

/// A range of `Spans::texts`.
#[derive(Clone, Copy)]
struct Text {
    start: u32,
    end: u32,
}

impl Spans {
    fn new() -> Self {
        Spans {
            table: vec![Span::call_site()],
            kept: Vec::new(),
            idents: Vec::new(),
            literals: Vec::new(),
            texts: String::new(),
        }
    }

    fn add(&mut self, span: Span) -> u32 {
        let handle = u32::try_from(self.table.len()).expect("more than 2^32 spans in one macro call");
        self.table.push(span);
        handle
    }

    /// What the core may hand back by `handle`, the last handle added.
    fn keep(&mut self, handle: u32, kept: Kept) {
        self.kept.push((handle, kept));
    }

    fn kept(&self, handle: u32) -> Result<&Kept, String> {
        match self.kept.binary_search_by_key(&handle, |(h, _)| *h) {
            Ok(at) => Ok(&self.kept[at].1),
            Err(_) => Err(format!("malformed token stream: no input group has span handle {}", handle)),
        }
    }

    fn text(&mut self, text: &str) -> Text {
        let start = self.texts.len() as u32;
        self.texts.push_str(text);
        Text { start, end: self.texts.len() as u32 }
    }

    fn same_text(&self, text: Text, other: &str) -> bool {
        &self.texts[text.start as usize..text.end as usize] == other
    }

    /// `text` without the `r#` of a raw identifier.
    fn keep_ident(&mut self, handle: u32, ident: Ident, raw: bool, text: &str) {
        let text = self.text(text);
        self.idents.push((handle, ident, raw, text));
    }

    /// The input's identifier of `handle`, if it was kept and is `text`,
    /// raw or not as `raw` says.
    fn ident(&self, handle: u32, raw: bool, text: &str) -> Option<Ident> {
        let at = self.idents.binary_search_by_key(&handle, |(h, _, _, _)| *h).ok()?;
        let (_, ident, kept_raw, kept) = &self.idents[at];
        if *kept_raw == raw && self.same_text(*kept, text) {
            Some(ident.clone())
        } else {
            None
        }
    }

    fn keep_literal(&mut self, handle: u32, literal: Literal, text: &str) {
        let text = self.text(text);
        self.literals.push((handle, literal, text));
    }

    /// The input's literal of `handle`, if it is `text`.
    fn literal(&self, handle: u32, text: &str) -> Option<Literal> {
        let at = self.literals.binary_search_by_key(&handle, |(h, _, _)| *h).ok()?;
        let (_, literal, kept) = &self.literals[at];
        if self.same_text(*kept, text) {
            Some(literal.clone())
        } else {
            None
        }
    }

    /// Forgets every handle from `len` on.
    fn truncate(&mut self, len: u32) {
        self.table.truncate(len as usize);
        self.kept.retain(|(h, _)| *h < len);
        self.idents.retain(|(h, _, _, _)| *h < len);
        self.literals.retain(|(h, _, _)| *h < len);
    }

    fn len(&self) -> u32 {
        self.table.len() as u32
    }

    fn get(&self, handle: u32) -> Result<Span, String> {
        let at = handle as usize;
        if at < self.table.len() {
            Ok(self.table[at])
        } else {
            Err(format!("malformed token stream: unknown span handle {}", handle))
        }
    }
}

impl Drop for Spans {
    /// The kept groups and streams hold handles into the compiler's side,
    /// which frees all of a call's handles when the call ends: dropping
    /// them one by one would cost a request across proc_macro's bridge
    /// each, for nothing. (Nothing of them is allocated on this side.)
    fn drop(&mut self) {
        for (_, kept) in self.kept.drain(..) {
            std::mem::forget(kept);
        }
    }
}

/// Runs the attribute macro `name` of the core.
pub fn attribute(name: &str, args: TokenStream, item: TokenStream) -> TokenStream {
    attribute_call(args, item, Body::Full, |args, item| ffi::expand(name, args, item))
}

/// Runs the entry attribute `name` of the core (one whose MacroDecl has
/// `foreign_body`): of the item's body only the leading inner attributes
/// cross, the rest stays here and crosses as one reference (Body::Summary),
/// since the core moves it whole and reads only the spans of the last
/// statement's first and last trees.
pub fn entry_attribute(name: &str, args: TokenStream, item: TokenStream) -> TokenStream {
    attribute_call(args, item, Body::Summary, |args, item| ffi::expand(name, args, item))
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
        return match encode(input.clone(), &mut spans, Body::Full, Deep::Refused) {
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

/// An item nested deeper than the bridge takes is answered as bad input is:
/// the item as it came, then one error at the first group past the bound.
/// Arguments nested so deep go to the core, which reports them as it
/// reports other bad arguments (Deep::Foreign).
fn attribute_call(
    args: TokenStream,
    item: TokenStream,
    body: Body,
    call: impl FnOnce(&[u8], &[u8]) -> Result<Vec<u8>, String>,
) -> TokenStream {
    let mut spans = Spans::new();
    let encoded = encode(args, &mut spans, Body::Full, Deep::Foreign)
        .and_then(|args| Ok((args, encode(item.clone(), &mut spans, body, Deep::Refused)?)));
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
    let input = encode(input, &mut spans, Body::Full, Deep::Refused)
        .unwrap_or_else(|_| panic!("{}", wire::nesting_message()));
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

/// How the body of a function item (its last top-level brace group) is
/// encoded.
#[derive(Clone, Copy, PartialEq, Eq)]
enum Body {
    /// Tree by tree, like every other group.
    Full,
    /// Its leading inner attributes in full, then the rest as one reference
    /// carrying the spans of the last statement's ends (FOREIGN with NONE);
    /// with a joint `;` at its top level (which the core re-creates alone),
    /// its delimited children after the inner attributes as references
    /// instead, invisible groups aside.
    Summary,
}

/// What the encoder does with a group nested past wire::MAX_DEPTH.
#[derive(Clone, Copy, PartialEq, Eq)]
enum Deep {
    /// Stops, giving the group's span.
    Refused,
    /// Sends it without its contents, as FOREIGN (src/bridge/wire.h).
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
/// deeper than the bridge takes, the span of the first group past the bound.
fn encode(stream: TokenStream, spans: &mut Spans, body: Body, deep: Deep) -> Result<Vec<u8>, Span> {
    let mut encoder = Encoder { out: Writer::default(), spans, deep };
    match body {
        Body::Full => encoder.trees(stream.into_iter())?,
        Body::Summary => {
            let mut top: Vec<TokenTree> = stream.into_iter().collect();
            let body = top
                .iter()
                .rposition(|tree| matches!(tree, TokenTree::Group(group) if group.delimiter() == Delimiter::Brace));
            let after = match body {
                Some(at) => top.split_off(at),
                None => Vec::new(),
            };
            encoder.trees(top.into_iter())?;
            let mut after = after.into_iter();
            if let Some(TokenTree::Group(body)) = after.next() {
                encoder.body(body)?;
            }
            encoder.trees(after)?;
        }
    }
    Ok(encoder.out.bytes)
}

struct Encoder<'a> {
    out: Writer,
    spans: &'a mut Spans,
    deep: Deep,
}

/// What Encoder::body learns from the trees after the inner attributes.
struct Scan {
    /// The trees, when `keep`.
    rest: Vec<TokenTree>,
    keep: bool,
    /// The first tree of the statement not yet ended by `;`.
    statement: Option<Span>,
    /// The first and last tree of the last statement ended by `;`.
    last: Option<(Span, Span)>,
    previous: Option<Span>,
}

impl Scan {
    /// False at a joint `;`.
    fn tree(&mut self, tree: TokenTree) -> bool {
        let span = tree.span();
        if self.statement.is_none() {
            self.statement = Some(span);
        }
        self.previous = Some(span);
        if let TokenTree::Punct(punct) = &tree {
            if punct.as_char() == ';' {
                if punct.spacing() == Spacing::Joint {
                    return false;
                }
                self.last = self.statement.take().map(|first| (first, span));
            }
        }
        if self.keep {
            self.rest.push(tree);
        } else {
            // A handle the call's end frees (see Spans::drop).
            std::mem::forget(tree);
        }
        true
    }
}

/// Whether an input identifier goes back as the compiler made it rather
/// than made anew: `$crate`, whose hygiene its text does not carry; one that
/// rustc's lexer recovered from an error (`r#crate`, `r#_`, the `1a` of the
/// lifetime `'1a`), which proc_macro refuses to make; and one with
/// characters beyond ASCII, which it would have the compiler check again
/// (refusing `a🦀b`, which the lexer also recovers).
fn kept_as_sent(raw: bool, text: &str) -> bool {
    !text.is_ascii()
        || matches!(text.as_bytes().first(), Some(b'0'..=b'9'))
        || (!raw && text == wire::DOLLAR_CRATE)
        || (raw && matches!(text, "_" | "crate" | "self" | "super" | "Self"))
}

fn is_punct(tree: &TokenTree, ch: char) -> bool {
    matches!(tree, TokenTree::Punct(punct) if punct.as_char() == ch)
}

impl Encoder<'_> {
    /// Top-level trees.
    fn trees(&mut self, trees: impl Iterator<Item = TokenTree>) -> Result<(), Span> {
        for tree in trees {
            self.tree(tree, 1)?;
        }
        Ok(())
    }

    /// One tree, a group at nesting `level` (1 at the top), iteratively.
    fn tree(&mut self, tree: TokenTree, level: usize) -> Result<(), Span> {
        let group = match tree {
            TokenTree::Group(group) => group,
            leaf => {
                self.leaf(leaf);
                return Ok(());
            }
        };
        let mut open = vec![self.open(group, level)?];
        while let Some(iter) = open.last_mut() {
            match iter.next() {
                None => {
                    open.pop();
                    self.out.event(&Event::Close);
                }
                Some(TokenTree::Group(group)) => {
                    let inner_level = level + open.len();
                    if inner_level > wire::MAX_DEPTH && self.deep == Deep::Foreign {
                        self.foreign_group(group);
                        continue;
                    }
                    let inner = self.open(group, inner_level)?;
                    open.push(inner);
                }
                Some(leaf) => self.leaf(leaf),
            }
        }
        Ok(())
    }

    /// A group's opening; its trees come next.
    fn open(&mut self, group: Group, level: usize) -> Result<proc_macro::token_stream::IntoIter, Span> {
        if level > wire::MAX_DEPTH {
            return Err(group.span());
        }
        let span = self.spans.add(group.span());
        let open = self.spans.add(group.span_open());
        let close = self.spans.add(group.span_close());
        self.out.event(&Event::Open { delimiter: delimiter_code(group.delimiter()), span, open, close });
        let trees = group.stream().into_iter();
        self.spans.keep(span, Kept::Group(group));
        Ok(trees)
    }

    /// A group sent without its trees, which the core may hand back.
    fn foreign_group(&mut self, group: Group) {
        let span = self.spans.add(group.span());
        let open = self.spans.add(group.span_open());
        let close = self.spans.add(group.span_close());
        self.foreign(group.delimiter(), span, open, close);
        self.spans.keep(span, Kept::Group(group));
    }

    /// A group sent without its trees, `open` and `close` as given.
    fn foreign(&mut self, delimiter: Delimiter, span: u32, open: u32, close: u32) {
        self.out.event(&Event::Foreign { delimiter: delimiter_code(delimiter), span, open, close });
    }

    /// A function body (Body::Summary).
    fn body(&mut self, body: Group) -> Result<(), Span> {
        let (bytes, handles) = (self.out.bytes.len(), self.spans.len());
        let whole = body.span();
        let mut trees = self.open(body.clone(), 1)?;
        // The leading inner attributes as the core reads them: `#`, `!`
        // and a third tree that is not an invisible group.
        let mut next: Vec<TokenTree> = Vec::with_capacity(3);
        let mut attributes = false;
        loop {
            while next.len() < 3 {
                match trees.next() {
                    Some(tree) => next.push(tree),
                    None => break,
                }
            }
            let attribute = next.len() >= 2
                && is_punct(&next[0], '#')
                && is_punct(&next[1], '!')
                && !matches!(next.get(2), Some(TokenTree::Group(group)) if group.delimiter() == Delimiter::None);
            if !attribute {
                break;
            }
            for tree in next.drain(..) {
                self.tree(tree, 2)?;
            }
            attributes = true;
        }
        // The rest, one pass: the ends of the last statement, and whether a
        // `;` is joint. Its trees are kept only when they must be rebuilt.
        // (Two loops over `next` and `trees`: at opt-level 0 a chained
        // iterator costs a hundred instructions a tree.)
        let mut scan = Scan { rest: Vec::new(), keep: attributes, statement: None, last: None, previous: None };
        for tree in next {
            if !scan.tree(tree) {
                return self.restart_with_foreign_children(body, bytes, handles);
            }
        }
        for tree in trees {
            if !scan.tree(tree) {
                return self.restart_with_foreign_children(body, bytes, handles);
            }
        }
        let Scan { rest, statement, last, previous, .. } = scan;
        let ends = match (statement, previous) {
            (Some(first), Some(end)) => Some((first, end)),
            _ => last,
        };
        if let Some((first, end)) = ends {
            let stream = if attributes { rest.into_iter().collect() } else { body.stream() };
            let span = self.spans.add(whole);
            self.spans.keep(span, Kept::Trees(stream));
            let first = self.spans.add(first);
            let end = self.spans.add(end);
            self.foreign(Delimiter::None, span, first, end);
        }
        self.out.event(&Event::Close);
        Ok(())
    }

    /// Forgets what body() wrote and sends the body as below.
    fn restart_with_foreign_children(&mut self, body: Group, bytes: usize, handles: u32) -> Result<(), Span> {
        self.out.bytes.truncate(bytes);
        self.spans.truncate(handles);
        self.body_with_foreign_children(body)
    }

    /// A function body whose leading inner attributes cross in full, and of
    /// the rest every delimited child as a reference (so that no depth
    /// bound applies to them) and every other tree in full.
    fn body_with_foreign_children(&mut self, body: Group) -> Result<(), Span> {
        let trees: Vec<TokenTree> = self.open(body, 1)?.collect();
        let mut i = 0;
        while i + 1 < trees.len()
            && is_punct(&trees[i], '#')
            && is_punct(&trees[i + 1], '!')
            && !matches!(trees.get(i + 2), Some(TokenTree::Group(group)) if group.delimiter() == Delimiter::None)
        {
            i += 3;
        }
        let attributes = i.min(trees.len());
        for (at, tree) in trees.into_iter().enumerate() {
            match tree {
                TokenTree::Group(group) if at >= attributes && group.delimiter() != Delimiter::None => {
                    self.foreign_group(group)
                }
                tree => self.tree(tree, 2)?,
            }
        }
        self.out.event(&Event::Close);
        Ok(())
    }

    fn leaf(&mut self, tree: TokenTree) {
        match tree {
            TokenTree::Ident(ident) => {
                let printed = ident.to_string();
                let (raw, text) = match printed.strip_prefix("r#") {
                    Some(text) => (true, text),
                    None => (false, printed.as_str()),
                };
                let span = self.spans.add(ident.span());
                self.out.event(&Event::Ident { raw, text, span });
                if kept_as_sent(raw, text) {
                    self.spans.keep_ident(span, ident, raw, text);
                }
            }
            TokenTree::Punct(punct) => {
                let joint = punct.spacing() == Spacing::Joint;
                let span = self.spans.add(punct.span());
                self.out.event(&Event::Punct { ch: punct.as_char(), joint, span });
            }
            TokenTree::Literal(literal) => {
                let text = literal.to_string();
                let span = self.spans.add(literal.span());
                self.out.event(&Event::Literal { text: &text, span });
                self.spans.keep_literal(span, literal, &text);
            }
            TokenTree::Group(group) => unreachable!("a group {:?} as a leaf", group.delimiter()),
        }
    }
}
/// The stream that `bytes` encode, every handle looked up in `spans`. A
/// group takes its whole span: proc_macro can give a new group no other, so
/// its delimiters' own spans, which the core keeps, end here.
fn decode(bytes: &[u8], spans: &Spans) -> Result<TokenStream, String> {
    let mut reader = Reader::new(bytes);
    let mut top = Trees::default();
    let mut open: Vec<(Delimiter, Span, Trees)> = Vec::new();
    while let Some(event) = reader.next_event()? {
        let tree: TokenTree = match event {
            Event::Open { delimiter, span, open: open_span, close } => {
                spans.get(open_span)?;
                spans.get(close)?;
                open.push((delimiter_of(delimiter), spans.get(span)?, Trees::default()));
                continue;
            }
            Event::Close => {
                let (delimiter, span, trees) = open.pop().ok_or("malformed token stream: unbalanced group")?;
                let mut group = Group::new(delimiter, trees.into_stream());
                group.set_span(span);
                group.into()
            }
            Event::Ident { raw, text, span } => match spans.ident(span, raw, text) {
                Some(ident) => ident.into(),
                None if !raw && text == wire::DOLLAR_CRATE => {
                    return Err(format!("malformed token stream: no input `$crate` has span handle {}", span))
                }
                None if raw => Ident::new_raw(text, spans.get(span)?).into(),
                None => Ident::new(text, spans.get(span)?).into(),
            },
            Event::Punct { ch, joint, span } => {
                let mut punct = Punct::new(ch, if joint { Spacing::Joint } else { Spacing::Alone });
                punct.set_span(spans.get(span)?);
                punct.into()
            }
            Event::Original { span } => match spans.kept(span)? {
                Kept::Group(group) => group.clone().into(),
                Kept::Trees(stream) => {
                    let trees = match open.last_mut() {
                        Some((_, _, trees)) => trees,
                        None => &mut top,
                    };
                    trees.splice(stream.clone());
                    continue;
                }
            },
            // The reader never gives it: the tag is the compiler's side's own.
            Event::Foreign { .. } => return Err("malformed token stream: a foreign group from the core".to_string()),
            Event::Literal { text, span } => match spans.literal(span, text) {
                Some(literal) => literal.into(),
                None => {
                    let mut literal: Literal =
                        text.parse().map_err(|_| format!("malformed token stream: invalid literal `{}`", text))?;
                    literal.set_span(spans.get(span)?);
                    literal.into()
                }
            },
        };
        match open.last_mut() {
            Some((_, _, trees)) => trees.trees.push(tree),
            None => top.trees.push(tree),
        }
    }
    Ok(top.into_stream())
}

/// The trees of a stream being rebuilt, with streams spliced in whole.
#[derive(Default)]
struct Trees {
    /// What came before `trees`.
    streams: Vec<TokenStream>,
    trees: Vec<TokenTree>,
}

impl Trees {
    fn splice(&mut self, stream: TokenStream) {
        if !self.trees.is_empty() {
            self.streams.push(std::mem::take(&mut self.trees).into_iter().collect());
        }
        self.streams.push(stream);
    }

    fn into_stream(mut self) -> TokenStream {
        if self.streams.is_empty() {
            return self.trees.into_iter().collect();
        }
        if !self.trees.is_empty() {
            self.streams.push(self.trees.into_iter().collect());
        }
        if self.streams.len() == 1 {
            return self.streams.pop().unwrap_or_default();
        }
        self.streams.into_iter().collect()
    }
}
