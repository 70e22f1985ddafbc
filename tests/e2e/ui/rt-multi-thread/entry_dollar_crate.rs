//@ run
//@ rustc-args: --test
//@ run-args: --test-threads 1
// Items written by `macro_rules!` carry `$crate`, an identifier no proc
// macro can make: it must come back as the compiler's own, in the
// signature, at the body's top level and as the first token of the last
// statement (whose span the runtime's builder path takes).
pub struct R(pub u8);
pub type Res = Result<(), String>;

pub fn f() -> u8 {
    3
}

pub mod inner {
    pub fn g(r: crate::R) -> u8 {
        r.0
    }
}

macro_rules! generate {
    () => {
        #[rillo::test]
        async fn last_statement() {
            $crate::f();
        }

        #[rillo::test]
        async fn tail_expression() -> $crate::Res {
            let r: $crate::R = $crate::R($crate::f());
            assert_eq!($crate::inner::g(r), 3);
            $crate::Res::Ok(())
        }

        #[rillo::test(flavor = "multi_thread", worker_threads = 2)]
        async fn nested_and_top_level() {
            let x = { $crate::f() };
            $crate::inner::g($crate::R(x));
        }

        #[rillo::main]
        async fn with_parameter(r: $crate::R, s: &$crate::R) -> $crate::R {
            $crate::R(r.0 + s.0)
        }

        #[test]
        fn with_parameter_runs() {
            assert_eq!(with_parameter($crate::R(1), &$crate::R(2)).0, 3);
        }

        #[rillo::main(flavor = "current_thread")]
        async fn tail_is_dollar_crate() -> u8 {
            $crate::f()
        }

        #[test]
        fn tail_is_dollar_crate_runs() {
            assert_eq!(tail_is_dollar_crate(), 3);
        }
    };
}

generate!();
