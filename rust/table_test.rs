//! The declarations of lib.rs must be the core's table: same names, kinds
//! and order.

/// (kind, name) of each macro declared in lib.rs outside a `#[cfg]`, in
/// order: 1 for `#[proc_macro_attribute]`, 2 for `#[proc_macro]`.
fn declared(source: &str) -> Vec<(u8, String)> {
    let mut out = Vec::new();
    let mut kind = None;
    let mut gated = false;
    for line in source.lines().map(str::trim) {
        if line == "#[proc_macro_attribute]" {
            kind = Some(1);
        } else if line == "#[proc_macro]" {
            kind = Some(2);
        } else if line.starts_with("#[proc_macro_derive") {
            kind = Some(0);
        } else if line.starts_with("#[cfg(") {
            gated = true;
        } else if let Some(rest) = line.strip_prefix("pub fn ") {
            if let (Some(kind), false) = (kind, gated) {
                let name = rest.split('(').next().unwrap().trim();
                out.push((kind, name.to_string()));
            }
            kind = None;
            gated = false;
        } else if !line.starts_with("///") && !line.starts_with("#[") {
            // Anything else between attributes and `fn` ends the declaration.
            if !line.is_empty() {
                kind = None;
                gated = false;
            }
        }
    }
    out
}

#[test]
fn declarations_match_the_core_table() {
    let core = crate::ffi::macro_table();
    assert!(!core.is_empty());
    assert_eq!(declared(include_str!("lib.rs")), core);
}

#[test]
fn reader_sees_kinds_order_and_cfg() {
    let source = "
        /// doc
        #[proc_macro_attribute]
        pub fn a(args: TokenStream, item: TokenStream) -> TokenStream { x }
        #[cfg(feature = \"f\")]
        #[proc_macro]
        pub fn hidden(input: TokenStream) -> TokenStream { x }
        #[proc_macro]
        pub fn b(input: TokenStream) -> TokenStream { x }
        pub fn not_a_macro() {}
    ";
    assert_eq!(declared(source), vec![(1, "a".to_string()), (2, "b".to_string())]);
}
