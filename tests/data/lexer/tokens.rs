//! Whole-file mode with no rillo attribute: the file's tokens as lexed.
/// Doc with "quotes".
pub(crate) fn f<'a>(x: &'a str, r#type: u8) -> Result<(), Box<dyn Error>> {
    let n = 0x1f_u8 as f64 + 1.0e-3 - 1.; /* block */ let r = 1..=2;
    let s = (b'x', br#"raw"#, c"c", 'é', "line\
             continued");
    x?.len() >>= 2; 'outer: loop { break 'outer; }
}
