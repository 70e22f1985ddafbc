// Without a runtime feature, an entry attribute written by `macro_rules!`
// with `$crate` in the signature and body: one error under the attribute,
// no internal error.
pub struct R;

macro_rules! generate {
    () => {
        #[rillo::main]
        async fn main() -> $crate::R {
            $crate::R
        }

        #[rillo::test]
        async fn t(r: $crate::R) {
            $crate::R;
        }
    };
}

generate!();
