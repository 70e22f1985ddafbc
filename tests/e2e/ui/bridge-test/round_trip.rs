//@ run
// Every kind of token goes through the core and back; bridge_round_trip!
// itself checks, token by token, kinds, text, spacing, delimiters and span
// positions, and panics (failing the compile) on any difference.

// An `expr` fragment reaches a proc macro inside an invisible group, which
// must come back as one (bridge_round_trip! checks the delimiter). rustc's
// parser then reads through it, as through any invisible group a proc macro
// builds (see rust/bridge.rs): `$e * 2` on `1 + 2` gives 5, not 6. If rustc
// ever keeps such groups, the assertion below tells.
macro_rules! doubled {
    ($e:expr) => {
        rillo_macros::bridge_round_trip!($e * 2)
    };
}

rillo_macros::bridge_round_trip! {
    /// A doc comment becomes an attribute with a string literal.
    #[derive(Debug, Clone, Copy, PartialEq)]
    struct r#Struct<'a, T: ?Sized + 'a> {
        r#match: &'a T,
    }

    macro_rules! first {
        ($head:tt $($rest:tt)*) => { $head };
    }

    fn literals() -> (u8, i64, f32, char, &'static str, &'static [u8], &'static str, u8, &'static ::core::ffi::CStr) {
        (0xffu8, -1_000i64, 2.5e3f32, '\'', "tab\t\"q\"", b"bytes\x00", r#"raw "str""#, b'\n', c"cstr")
    }

    fn operators(mut x: i32) -> bool {
        x <<= 1;
        x >>= 1;
        x += 1 - -1;
        let range = 0..=x;
        let _ = &&x;
        x != 0 && x >= 1 || !range.is_empty() && first!(true false)
    }
}

fn main() {
    assert_eq!(doubled!(1 + 2), 5);
    let s = Struct { r#match: &5u8 };
    assert_eq!(s, s.clone());
    assert_eq!(literals().0, 255);
    assert_eq!(literals().6, "raw \"str\"");
    assert!(operators(3));
    println!("{:?}", literals());
}
