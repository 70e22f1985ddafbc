//@ run
// The cleaned pattern in pattern position, with the bindings' types asserted:
// a `ref` or `mut` left in place would change a type below and fail to
// compile, as would one dropped where the cleaning must not reach.

struct S {
    a: String,
    b: u8,
}

// As `select!` does: the pattern arrives as a `$p:pat` fragment, inside an
// invisible group.
macro_rules! clean_let {
    ($p:pat = $e:expr; $($body:tt)*) => {{
        let rillo::select_priv_clean_pattern!($p) = $e;
        $($body)*
    }};
}

// A fragment inside the pattern: its invisible group is looked through too.
macro_rules! clean_some {
    ($inner:pat = $e:expr; $($body:tt)*) => {{
        let rillo::select_priv_clean_pattern!(Some($inner)) = $e else { unreachable!() };
        $($body)*
    }};
}

fn main() {
    let pair = (String::from("a"), 1u8);

    // Matched by reference: clean bindings borrow.
    let rillo::select_priv_clean_pattern!((ref a, mut b)) = &pair;
    let _: &String = a;
    let _: &u8 = b;

    clean_let!(S { ref mut a, b: mut c } = &S { a: String::from("s"), b: 2 };
        let _: &String = a;
        let _: &u8 = c;
    );
    clean_let!([ref first, ref rest @ ..] = &[1u8, 2, 3];
        let _: &u8 = first;
        let _: &[u8] = rest;
    );
    // `&mut` loses its `mut`, so this matches a shared reference.
    clean_let!(&mut (ref x, mut y) = &(5u8, 6u8);
        let _: u8 = x;
        let _: u8 = y;
    );

    clean_some!(ref mut s = &Some(String::from("inner"));
        let _: &String = s;
    );

    // A grouped pattern is left as written: `ref` still borrows.
    #[allow(unused_parens)]
    let rillo::select_priv_clean_pattern!((ref kept)) = String::from("kept");
    let _: &String = kept;

    // Not one pattern: returned unchanged, so this is an ordinary or-pattern.
    let (rillo::select_priv_clean_pattern!(Ok(v) | Err(v))) = Ok::<u8, u8>(7);
    let _: u8 = v;

    println!("{} {} {} {}", a, b, kept, v);
}
