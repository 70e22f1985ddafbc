//@ run
// `$crate` paths in the patterns and inputs that `select!` hands its helpers
// from a `macro_rules!` expansion: the patterns are cleaned (a `mut` left in
// place would bind `u8` below, not `&u8`) and the enum is declared.
pub enum E {
    A(String, u8),
    B { name: String, n: u8 },
}

pub struct S {
    pub a: String,
    pub b: u8,
}

pub const LIMIT: u8 = 9;

macro_rules! generate {
    () => {
        fn clean() -> u8 {
            let e = $crate::E::A(String::from("a"), 1);
            let rillo::select_priv_clean_pattern!($crate::E::A(ref x, mut y)) = &e else { unreachable!() };
            let _: &String = x;
            let _: &u8 = y;

            let e = $crate::E::B { name: String::from("b"), n: 2 };
            let rillo::select_priv_clean_pattern!($crate::E::B { ref name, n: mut m }) = &e else {
                unreachable!()
            };
            let _: &String = name;
            let _: &u8 = m;

            let rillo::select_priv_clean_pattern!(($crate::S { mut b, .. }, mut c)) =
                &($crate::S { a: String::new(), b: 3 }, 4u8);
            let _: &u8 = b;
            let _: &u8 = c;

            let rillo::select_priv_clean_pattern!(Some(<$crate::S>::LIMIT_ALIAS | $crate::LIMIT)) =
                Some(9u8) else { unreachable!() };
            *y + *m + *b + *c
        }

        mod declared {
            rillo::select_priv_declare_output_enum!(($crate $crate));
        }
    };
}

impl S {
    pub const LIMIT_ALIAS: u8 = 8;
}

generate!();

fn main() {
    let _: declared::Out<u8, u16> = declared::Out::_1(1u16);
    let _: declared::Mask = 0u8;
    println!("{}", clean());
}
