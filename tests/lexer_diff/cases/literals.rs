// Numbers: radix, separators, exponents, suffixes, and where a dot belongs.
0 00 0_0 1_000 0x1f_u8 0xFF 0o17 0b1010_1010 0b_1 0x_ff 1u8 1i128 1usize 7_f32 0e0 0E1
1. 1.0 1.5e10 1e10 1E-3 1e+3 1.0e-3f64 2.5E+3_f32 1_0.0_1 1.0_f64 0.
1..2 1...2 1..=2 1.foo() 1.0.1 x.0.1 t.0 1.e3 1._x 0.e 1f64 1e1u8 0x1e3 0x1E
1.max(2) -1 - 1 --1 0b1u8 0o7i8 1_000_000__ 3__
// Characters and bytes.
'a' 'é' '😀' '\n' '\r' '\t' '\\' '\0' '\'' '"' '\"' '\x7f' '\u{1F600}' '\u{1_0}' 'a'suffix
b'a' b'\xff' b'\'' b'"' b'\\' b'\0' b'\n'
// Strings.
"" "a" "é" "\"" "\\" "\n\r\t\0\x00\x7f" "\u{10FFFF}" "\u{0}" "a\
    b" "line
break" "tab	inside" "suffix"x "nul  inside"
b"" b"abc\xff\x00" b"\
  " b"\"" br"raw" br#"r"aw"# c"" c"é\u{e9}\xff" cr"raw" cr#"x"# c"\
"
r"" r"\n" r#""# r#"a"b"# r##"a"#b"## r###"x"###
r#"multi
line"# r"\"suffix
