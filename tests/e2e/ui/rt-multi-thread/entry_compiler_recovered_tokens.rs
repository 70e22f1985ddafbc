// Tokens that rustc recovers from its lexer's errors, which it reports
// itself before handing them on: raw identifiers of words that cannot be raw,
// a lifetime starting with a digit, identifiers with emoji, a string with an
// unknown escape. Every macro takes them in its arguments, the signature, a
// body it reads (one with a joint `;`) and the select helpers' input, and
// hands them back as they came: rustc's errors are the only ones, and the
// functions are found (no E0601 for `main`).
macro_rules! unit {
    ($($t:tt)*) => {
        ()
    };
}

#[rillo::main(flavor = "current_thread")]
pub async fn run(r#crate: u8) {}

#[rillo::test]
async fn t<'1a>(_x: &'1a u8) {}

#[rillo::main(flavor = "current_thread")]
pub async fn step() {
    let r#self = 1;;
    let _ = (r#self, unit!(r#super r#Self r#_), "\q");;
}

#[rillo::main(flavor = "current_thread")]
pub async fn emoji(a🦀b: u8) -> u8 {
    let c🦀d = a🦀b;;
    c🦀d
}

// The option's name is the core's to judge.
#[rillo::test(flavor = "current_thread", r#crate = "x")]
async fn option_named_crate() {}

mod branches {
    rillo::select_priv_declare_output_enum!((r#crate '1b a🦀e));
}

fn clean(pair: &(u8, u8)) -> u8 {
    let rillo::select_priv_clean_pattern!((ref r#self, mut r#_)) = pair;
    0
}

#[rillo::main]
async fn main() {
    run(0);
    step();
    let _: u8 = emoji(1);
    let _: branches::Mask = 0;
    let _ = clean(&(1, 2));
}
