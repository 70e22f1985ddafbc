// Identifiers, raw identifiers, keywords, lifetimes and labels.
a _ _a a_ A1 ñ straße 東京 αβγ ℮ r#fn r#match r#true r#a r#Ünicode true false self Self crate super
'a 'static '_ 'ab 'r#fn 'r#a 'label: loop { break 'label; } 'é &'a &'a mut T <'a,'b> fn f<'a>(x: &'a str) -> &'a str {x}
b c br cr bx cx rb r r# x
