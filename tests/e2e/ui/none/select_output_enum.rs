//@ run
// The output enum and mask of `select!` for 0, 1, 8, 9 and 64 branches,
// used as real types: each variant holds its branch's type, `Disabled` is
// last, and `Mask` is the narrowest unsigned type with a bit per branch.
// The group's delimiter does not matter, nor what its trees are.

mod zero {
    rillo::select_priv_declare_output_enum!(());
}
mod one {
    rillo::select_priv_declare_output_enum!([x]);
}
mod eight {
    rillo::select_priv_declare_output_enum!{{_ _ _ _ _ _ _ _}}
}
mod nine {
    rillo::select_priv_declare_output_enum!((a a a a (b c) :: 1 'x') ignored after the group);
}
mod sixty_four {
    rillo::select_priv_declare_output_enum!((_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _));
}

use std::mem::size_of;

type Out64 = sixty_four::Out<u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, u8, &'static str>;

fn main() {
    let _: zero::Mask = 0u8;
    let none: zero::Out = zero::Out::Disabled;
    assert!(matches!(none, zero::Out::Disabled));

    let _: one::Mask = 1u8;
    let first: one::Out<String> = one::Out::_0(String::from("first"));
    match first {
        one::Out::_0(s) => assert_eq!(s, "first"),
        one::Out::Disabled => unreachable!(),
    }

    let all: eight::Mask = u8::MAX;
    assert_eq!(all.count_ones(), 8);
    let last: eight::Out<(), (), (), (), (), (), (), i64> = eight::Out::_7(-1);
    assert!(matches!(last, eight::Out::_7(-1)));

    let _: nine::Mask = 1u16 << 8;
    assert_eq!(size_of::<nine::Mask>(), 2);
    let ninth: nine::Out<(), (), (), (), (), (), (), (), char> = nine::Out::_8('9');
    assert!(matches!(ninth, nine::Out::_8('9')));

    let _: sixty_four::Mask = 1u64 << 63;
    assert_eq!(size_of::<sixty_four::Mask>(), 8);
    let top: Out64 = sixty_four::Out::_63("sixty-fourth");
    let low: Out64 = sixty_four::Out::_10(10);
    match (top, low) {
        (sixty_four::Out::_63(s), sixty_four::Out::_10(n)) => println!("{} {}", s, n),
        _ => unreachable!(),
    }
}
