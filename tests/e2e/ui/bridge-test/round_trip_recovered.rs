// Tokens that rustc recovers from its lexer's errors, and reports itself,
// go through the core and come back as the compiler made them
// (bridge_round_trip! checks kind, text, spacing and span of each): raw
// identifiers of the words that cannot be raw, lifetimes starting with a
// digit or raw where they cannot be, identifiers with emoji, and literals
// with errors in them, which no new error reports a second time. What comes
// back is a call of `ignore!`, which drops them.
macro_rules! ignore {
    ($($t:tt)*) => {};
}

rillo_macros::bridge_round_trip! {
    ignore! {
        r#crate r#self r#super r#Self r#_ '1a 'r#self a🦀b 🦀
        "\q" 'ab' b"é" 0b12 1e 0x "\u{110000}" c"\0"
    }
}

fn main() {}
