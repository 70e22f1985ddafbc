//@ run
//@ rustc-args: --test
//@ run-args: --test-threads 1
// `$crate` in the signature and as the last statement's first token, for
// the entry attributes of a runtime without the multi-thread flavour.
#[derive(Debug)]
pub struct R(pub u8);

pub fn f() -> u8 {
    4
}

macro_rules! generate {
    () => {
        #[rillo::test]
        async fn from_macro() {
            $crate::f();
        }

        #[rillo::main(flavor = "current_thread")]
        async fn run() -> Result<(), $crate::R> {
            let r = $crate::R($crate::f());
            assert_eq!(r.0, 4);
            $crate::f();
            Ok(())
        }

        #[test]
        fn run_returns_ok() {
            assert!(run().is_ok());
        }
    };
}

generate!();
