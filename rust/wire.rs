//! The byte encoding in which token streams cross to the C++ core and back;
//! src/bridge/wire.h documents the format and the core speaks the same.
//! This half knows nothing of proc_macro, so that it is unit-tested as plain
//! Rust; `bridge` maps it to and from the compiler's tokens.

pub const END: u8 = 0x00;
pub const GROUP: u8 = 0x01;
pub const IDENT: u8 = 0x02;
pub const RAW_IDENT: u8 = 0x03;
pub const PUNCT_ALONE: u8 = 0x04;
pub const PUNCT_JOINT: u8 = 0x05;
pub const LITERAL: u8 = 0x06;
pub const ORIGINAL: u8 = 0x07;
pub const FOREIGN: u8 = 0x08;

/// Groups nested deeper than this are refused on both sides of the bridge
/// (the core's MAX_TOKEN_DEPTH has the same value).
pub const MAX_DEPTH: usize = 2048;

/// How much deeper than its input the core's answer may nest: a rewritten
/// function holds its body one level deeper, inside an `async` block.
pub const OUTPUT_DEPTH_MARGIN: usize = 8;

/// The one identifier text that is not identifier syntax: the compiler's
/// `$crate` of a `macro_rules!` expansion. It crosses as an identifier and
/// only comes back as the input's own (by span handle).
pub const DOLLAR_CRATE: &str = "$crate";

/// The characters a punctuation token may hold.
pub const PUNCT_CHARS: &str = "=<>!~+-*/%^&|@.,;:#$?'";

/// Delimiters numbered as the core numbers them.
pub const PARENTHESIS: u8 = 0;
pub const BRACE: u8 = 1;
pub const BRACKET: u8 = 2;
pub const NONE: u8 = 3;

/// One step of a stream: trees in order, a group as its opening, its
/// contents and its end. Spans are handles into the call's span table.
#[derive(Debug, Clone, PartialEq, Eq)]
pub enum Event<'a> {
    Open { delimiter: u8, span: u32, open: u32, close: u32 },
    Close,
    Ident { raw: bool, text: &'a str, span: u32 },
    Punct { ch: char, joint: bool, span: u32 },
    Literal { text: &'a str, span: u32 },
    /// From the core only: the group of the call's input whose whole span
    /// is `span`, unchanged.
    Original { span: u32 },
    /// To the core only: a group sent without its contents, which the core
    /// may only hand back as `Original`; with the NONE delimiter, the rest
    /// of a function body, `open` and `close` the spans of its last
    /// statement's first and last trees (src/bridge/wire.h).
    Foreign { delimiter: u8, span: u32, open: u32, close: u32 },
}

#[derive(Default)]
pub struct Writer {
    pub bytes: Vec<u8>,
}

impl Writer {
    pub fn event(&mut self, event: &Event<'_>) {
        match *event {
            Event::Open { delimiter, span, open, close } => {
                self.bytes.push(GROUP);
                self.bytes.push(delimiter);
                self.u32(span);
                self.u32(open);
                self.u32(close);
            }
            Event::Close => self.bytes.push(END),
            Event::Ident { raw, text, span } => {
                self.bytes.push(if raw { RAW_IDENT } else { IDENT });
                self.u32(span);
                self.text(text);
            }
            Event::Punct { ch, joint, span } => {
                self.bytes.push(if joint { PUNCT_JOINT } else { PUNCT_ALONE });
                self.bytes.push(ch as u8);
                self.u32(span);
            }
            Event::Literal { text, span } => {
                self.bytes.push(LITERAL);
                self.u32(span);
                self.text(text);
            }
            Event::Original { span } => {
                self.bytes.push(ORIGINAL);
                self.u32(span);
            }
            Event::Foreign { delimiter, span, open, close } => {
                self.bytes.push(FOREIGN);
                self.bytes.push(delimiter);
                self.u32(span);
                self.u32(open);
                self.u32(close);
            }
        }
    }

    fn u32(&mut self, mut value: u32) {
        while value >= 0x80 {
            self.bytes.push((value as u8 & 0x7f) | 0x80);
            value >>= 7;
        }
        self.bytes.push(value as u8);
    }

    fn text(&mut self, text: &str) {
        let len = u32::try_from(text.len()).expect("token text longer than 4 GiB");
        self.u32(len);
        self.bytes.extend_from_slice(text.as_bytes());
    }
}

/// Reads events and checks every byte: a malformed stream gives an error
/// saying what and where, never a panic.
pub struct Reader<'a> {
    bytes: &'a [u8],
    pos: usize,
    depth: usize,
}

impl<'a> Reader<'a> {
    pub fn new(bytes: &'a [u8]) -> Self {
        Reader { bytes, pos: 0, depth: 0 }
    }

    /// The next event, `None` at the end of a well-formed stream. Written
    /// for opt-level 0, at which users' builds compile this crate: plain
    /// indexing and early returns, no closures or iterator adapters on the
    /// way of a well-formed event.
    pub fn next_event(&mut self) -> Result<Option<Event<'a>>, String> {
        let start = self.pos;
        let tag = match self.byte() {
            Some(tag) => tag,
            None if self.depth == 0 => return Ok(None),
            None => return Err(malformed("unterminated group", start)),
        };
        let event = match tag {
            END => {
                if self.depth == 0 {
                    return Err(malformed("end of a group that was not opened", start));
                }
                self.depth -= 1;
                Event::Close
            }
            GROUP => {
                let delimiter = match self.byte() {
                    Some(delimiter) => delimiter,
                    None => return Err(malformed("truncated group", start)),
                };
                if delimiter > NONE {
                    return Err(malformed("unknown delimiter", start));
                }
                let (span, open, close) = match (self.u32(), self.u32(), self.u32()) {
                    (Some(span), Some(open), Some(close)) => (span, open, close),
                    _ => return Err(malformed("bad span of a group", start)),
                };
                if self.depth == MAX_DEPTH + OUTPUT_DEPTH_MARGIN {
                    return Err(output_nesting_message());
                }
                self.depth += 1;
                Event::Open { delimiter, span, open, close }
            }
            IDENT | RAW_IDENT => {
                let raw = tag == RAW_IDENT;
                let span = match self.u32() {
                    Some(span) => span,
                    None => return Err(malformed("bad span of an identifier", start)),
                };
                let text = match self.text() {
                    Some(text) => text,
                    None => return Err(malformed("truncated identifier", start)),
                };
                if !is_ident_text(text, raw) {
                    return Err(malformed("invalid identifier", start));
                }
                match std::str::from_utf8(text) {
                    Ok(text) => Event::Ident { raw, text, span },
                    Err(_) => return Err(malformed("invalid identifier", start)),
                }
            }
            PUNCT_ALONE | PUNCT_JOINT => {
                let ch = match self.byte() {
                    Some(ch) if (ch as usize) < PUNCT_TABLE.len() && PUNCT_TABLE[ch as usize] => ch,
                    Some(_) => return Err(malformed("invalid punctuation character", start)),
                    None => return Err(malformed("truncated punctuation", start)),
                };
                let span = match self.u32() {
                    Some(span) => span,
                    None => return Err(malformed("bad span of a punctuation", start)),
                };
                Event::Punct { ch: ch as char, joint: tag == PUNCT_JOINT, span }
            }
            LITERAL => {
                let span = match self.u32() {
                    Some(span) => span,
                    None => return Err(malformed("bad span of a literal", start)),
                };
                let text = match self.text() {
                    Some(text) => text,
                    None => return Err(malformed("truncated literal", start)),
                };
                match std::str::from_utf8(text) {
                    Ok(text) if !text.is_empty() => Event::Literal { text, span },
                    _ => return Err(malformed("invalid literal", start)),
                }
            }
            ORIGINAL => match self.u32() {
                Some(span) => Event::Original { span },
                None => return Err(malformed("bad span of an original group", start)),
            },
            _ => return Err(malformed("unknown tag", start)),
        };
        Ok(Some(event))
    }

    fn byte(&mut self) -> Option<u8> {
        let pos = self.pos;
        if pos < self.bytes.len() {
            self.pos = pos + 1;
            Some(self.bytes[pos])
        } else {
            None
        }
    }

    fn u32(&mut self) -> Option<u32> {
        // Most handles and lengths fit one byte.
        let pos = self.pos;
        if pos < self.bytes.len() && self.bytes[pos] < 0x80 {
            self.pos = pos + 1;
            return Some(self.bytes[pos] as u32);
        }
        let mut value = 0u32;
        let mut shift = 0;
        while shift < 35 {
            let byte = self.byte()?;
            // The fifth byte may only hold the top four bits of the value.
            if shift == 28 && byte & 0xf0 != 0 {
                return None;
            }
            value |= ((byte & 0x7f) as u32) << shift;
            if byte & 0x80 == 0 {
                // The shortest form only, so that every stream has one encoding.
                if shift > 0 && byte == 0 {
                    return None;
                }
                return Some(value);
            }
            shift += 7;
        }
        None
    }

    fn text(&mut self) -> Option<&'a [u8]> {
        let len = self.u32()? as usize;
        let pos = self.pos;
        if len > self.bytes.len() - pos {
            return None;
        }
        self.pos = pos + len;
        Some(&self.bytes[pos..pos + len])
    }
}

/// PUNCT_CHARS by ASCII code; a static, since at opt-level 0 every use of
/// a `const` array copies it.
static PUNCT_TABLE: [bool; 128] = {
    let mut table = [false; 128];
    let chars = PUNCT_CHARS.as_bytes();
    let mut i = 0;
    while i < chars.len() {
        table[chars[i] as usize] = true;
        i += 1;
    }
    table
};

pub fn nesting_message() -> String {
    format!("token stream nested deeper than {} groups", MAX_DEPTH)
}

/// The compile error that an attribute answers such input with.
pub fn nesting_error_message() -> String {
    format!("this group is nested deeper than {} groups, more than rillo's macros take", MAX_DEPTH)
}

/// The reader only reads what the core answers, which may nest a little
/// deeper than the input the encoder let through.
pub fn output_nesting_message() -> String {
    format!("token stream nested deeper than {} groups", MAX_DEPTH + OUTPUT_DEPTH_MARGIN)
}

fn malformed(what: &str, offset: usize) -> String {
    format!("malformed token stream: {} at byte {}", what, offset)
}

/// Identifier characters in ASCII, as the core checks them. Which
/// identifiers are valid is the compiler's to judge: those its lexer
/// recovers from an error (`r#crate`, the `1a` of the lifetime `'1a`) cross
/// as it made them, and characters beyond ASCII are left to it too.
/// A plain loop: at opt-level 0 an iterator adapter costs a call a byte.
fn is_ident_text(text: &[u8], raw: bool) -> bool {
    if text == DOLLAR_CRATE.as_bytes() {
        return !raw;
    }
    if text.is_empty() {
        return false;
    }
    let mut i = 0;
    while i < text.len() {
        let b = text[i];
        if b < 0x80 && !(b'a' <= b && b <= b'z' || b'A' <= b && b <= b'Z' || b'0' <= b && b <= b'9' || b == b'_') {
            return false;
        }
        i += 1;
    }
    true
}

#[cfg(test)]
mod tests {
    use super::*;

    fn read_all(bytes: &[u8]) -> Result<Vec<Event<'_>>, String> {
        let mut reader = Reader::new(bytes);
        let mut events = Vec::new();
        while let Some(event) = reader.next_event()? {
            events.push(event);
        }
        Ok(events)
    }

    fn write_all(events: &[Event<'_>]) -> Vec<u8> {
        let mut writer = Writer::default();
        for event in events {
            writer.event(event);
        }
        writer.bytes
    }

    // The bytes that tests/unit/bridge_codec_test.cpp pins for the core's
    // encoder: `f(r#r ="a")` with assorted spans.
    const CORE_BYTES: &[u8] = &[
        0x02, 1, 1, b'f', 0x01, 0, 3, 4, 5, 0x03, 0xac, 0x02, 1, b'r', 0x05, b'=', 0, 0x06, 2, 3, b'"', b'a', b'"',
        0x00,
    ];

    #[test]
    fn reads_the_cores_encoding() {
        let events = read_all(CORE_BYTES).unwrap();
        assert_eq!(
            events,
            vec![
                Event::Ident { raw: false, text: "f", span: 1 },
                Event::Open { delimiter: PARENTHESIS, span: 3, open: 4, close: 5 },
                Event::Ident { raw: true, text: "r", span: 300 },
                Event::Punct { ch: '=', joint: true, span: 0 },
                Event::Literal { text: "\"a\"", span: 2 },
                Event::Close,
            ]
        );
        assert_eq!(write_all(&events), CORE_BYTES);
    }

    // The constants the core declares in src/bridge/wire.h (and the nesting
    // bound and punctuation it takes from src/tokens/) are these.
    #[test]
    fn constants_match_the_core() {
        let header = include_str!("../src/bridge/wire.h");
        let expected = [
            format!("END = 0x{:02x},", END),
            format!("GROUP = 0x{:02x},", GROUP),
            format!("IDENT = 0x{:02x},", IDENT),
            format!("RAW_IDENT = 0x{:02x},", RAW_IDENT),
            format!("PUNCT_ALONE = 0x{:02x},", PUNCT_ALONE),
            format!("PUNCT_JOINT = 0x{:02x},", PUNCT_JOINT),
            format!("LITERAL = 0x{:02x},", LITERAL),
            format!("ORIGINAL = 0x{:02x},", ORIGINAL),
            format!("FOREIGN = 0x{:02x},", FOREIGN),
            "MAX_DEPTH = MAX_TOKEN_DEPTH;".to_string(),
            format!("DOLLAR_CRATE = \"{}\";", DOLLAR_CRATE),
        ];
        for line in &expected {
            assert!(header.lines().any(|l| l.trim().ends_with(line.as_str())), "wire.h lacks `{}`", line);
        }
        let tokens = include_str!("../src/tokens/token_stream.h");
        let depth = format!("MAX_TOKEN_DEPTH = {};", MAX_DEPTH);
        assert!(tokens.lines().any(|l| l.trim().ends_with(depth.as_str())), "token_stream.h lacks `{}`", depth);
        let vocabulary = include_str!("../src/tokens/vocabulary.h");
        let punct = format!("PUNCT_CHARS = \"{}\";", PUNCT_CHARS);
        assert!(vocabulary.lines().any(|l| l.trim().ends_with(punct.as_str())), "vocabulary.h lacks `{}`", punct);
    }

    #[test]
    fn round_trip_keeps_every_event() {
        let events = vec![
            Event::Punct { ch: '\'', joint: true, span: u32::MAX },
            Event::Ident { raw: false, text: "ünïcode", span: 1 << 21 },
            Event::Open { delimiter: BRACE, span: 1 << 28, open: 7, close: 8 },
            Event::Open { delimiter: NONE, span: 9, open: 9, close: 9 },
            Event::Literal { text: "r#\"x\"#", span: 10 },
            Event::Close,
            Event::Open { delimiter: BRACKET, span: 11, open: 12, close: 13 },
            Event::Close,
            Event::Punct { ch: '$', joint: false, span: 0 },
            Event::Ident { raw: false, text: "$crate", span: 14 },
            Event::Original { span: 300 },
            Event::Close,
        ];
        assert_eq!(read_all(&write_all(&events)).unwrap(), events);
    }

    // What rustc's lexer hands a macro after reporting an error crosses as
    // the compiler made it (tests/unit/bridge_codec_test.cpp, the same for
    // the core's decoder).
    #[test]
    fn compiler_recovered_identifiers_are_read() {
        let events = vec![
            Event::Ident { raw: true, text: "crate", span: 1 },
            Event::Ident { raw: true, text: "self", span: 2 },
            Event::Ident { raw: true, text: "super", span: 3 },
            Event::Ident { raw: true, text: "Self", span: 4 },
            Event::Ident { raw: true, text: "_", span: 5 },
            Event::Punct { ch: '\'', joint: true, span: 6 },
            Event::Ident { raw: false, text: "1a", span: 7 },
            Event::Ident { raw: false, text: "a\u{1f980}b", span: 8 },
        ];
        assert_eq!(read_all(&write_all(&events)).unwrap(), events);
    }

    // The bytes that tests/unit/bridge_foreign_test.cpp decodes as a foreign
    // group inside a function body.
    #[test]
    fn writes_foreign_groups_as_the_core_reads_them() {
        let bytes = write_all(&[Event::Foreign { delimiter: BRACE, span: 10, open: 300, close: 12 }]);
        assert_eq!(bytes, [0x08, 1, 10, 0xac, 0x02, 12]);
    }

    #[test]
    fn malformed_input_is_refused() {
        let cases: &[(&str, &[u8], &str)] = &[
            ("unknown tag", &[0x09], "unknown tag at byte 0"),
            ("foreign group from the core", &[0x08, 1, 0, 0, 0], "unknown tag at byte 0"),
            ("truncated original", &[0x07], "bad span of an original group at byte 0"),
            ("end at top level", &[0x02, 0, 1, b'x', 0x00], "end of a group that was not opened at byte 4"),
            ("unterminated group", &[0x01, 0, 0, 0, 0], "unterminated group"),
            ("unknown delimiter", &[0x01, 4, 0, 0, 0, 0x00], "unknown delimiter"),
            ("six-byte varint", &[0x04, b'+', 0x80, 0x80, 0x80, 0x80, 0x80, 0], "bad span of a punctuation"),
            ("varint past u32", &[0x04, b'+', 0xff, 0xff, 0xff, 0xff, 0x10], "bad span of a punctuation"),
            ("overlong varint", &[0x04, b'+', 0x80, 0x00], "bad span of a punctuation"),
            ("length past the end", &[0x02, 0, 5, b'a'], "truncated identifier"),
            ("huge length", &[0x06, 0, 0xff, 0xff, 0xff, 0xff, 0x0f], "truncated literal"),
            ("letter as punct", &[0x04, b'a', 0], "invalid punctuation character"),
            ("non-ascii punct", &[0x04, 0xc3, 0], "invalid punctuation character"),
            ("space inside", &[0x02, 0, 3, b'a', b' ', b'b'], "invalid identifier"),
            ("empty identifier", &[0x02, 0, 0], "invalid identifier"),
            ("raw $crate", &[0x03, 0, 6, b'$', b'c', b'r', b'a', b't', b'e'], "invalid identifier"),
            ("other $word", &[0x02, 0, 5, b'$', b'c', b'r', b'a', b't'], "invalid identifier"),
            ("lone $", &[0x02, 0, 1, b'$'], "invalid identifier"),
            ("bad utf-8", &[0x02, 0, 2, 0xc0, 0x80], "invalid identifier"),
            ("empty literal", &[0x06, 0, 0], "invalid literal"),
        ];
        for (name, bytes, message) in cases {
            let error = read_all(bytes).expect_err(name);
            assert!(error.contains(message), "{}: {}", name, error);
            assert!(error.starts_with("malformed token stream: "), "{}: {}", name, error);
        }
    }

    #[test]
    fn nesting_is_bounded() {
        let nested = |depth: usize| {
            let mut events = vec![Event::Open { delimiter: PARENTHESIS, span: 0, open: 0, close: 0 }; depth];
            events.extend(vec![Event::Close; depth]);
            write_all(&events)
        };
        // An answer to input at the bound nests deeper than the bound.
        let deepest = MAX_DEPTH + OUTPUT_DEPTH_MARGIN;
        assert_eq!(read_all(&nested(MAX_DEPTH + 1)).unwrap().len(), 2 * (MAX_DEPTH + 1));
        assert_eq!(read_all(&nested(deepest)).unwrap().len(), 2 * deepest);
        assert_eq!(read_all(&nested(deepest + 1)).unwrap_err(), output_nesting_message());
    }

    // Random and mutated input never panics, and what is accepted encodes
    // back to the same bytes (the encoding is canonical).
    #[test]
    fn arbitrary_bytes_are_read_safely() {
        let mut state = 0x9e37_79b9_7f4a_7c15u64;
        let mut next = move || {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            state
        };
        let mut accepted = 0;
        for round in 0..20_000 {
            let mut bytes = if round % 2 == 0 { CORE_BYTES.to_vec() } else { Vec::new() };
            let len = (next() % 24) as usize;
            for _ in 0..len {
                let byte = (next() % 8) as u8; // mostly tags and small values
                let byte = if next() % 3 == 0 { next() as u8 } else { byte };
                if bytes.is_empty() || next() % 2 == 0 {
                    bytes.push(byte);
                } else {
                    let at = (next() as usize) % bytes.len();
                    bytes[at] = byte;
                }
            }
            if let Ok(events) = read_all(&bytes) {
                accepted += 1;
                assert_eq!(write_all(&events), bytes);
            }
        }
        assert!(accepted > 100, "too few inputs accepted ({}) to test anything", accepted);
    }

    #[test]
    fn every_prefix_reads_safely() {
        let bytes = CORE_BYTES;
        for n in 0..bytes.len() {
            if let Ok(events) = read_all(&bytes[..n]) {
                assert_eq!(write_all(&events), &bytes[..n]);
            }
        }
    }
}
