//@ run
//@ rustc-args: --test
//@ run-args: --test-threads 1
// Under #![no_implicit_prelude] no crate is in scope by its bare name, so the
// expansion's relative `rillo::` paths do not resolve; `crate = "::rillo"`
// makes them absolute, and the rest of the expansion names `::core` and
// `::std` only.
#![no_implicit_prelude]

#[::rillo::test(crate = "::rillo")]
async fn test_without_prelude() -> ::std::result::Result<(), ::std::string::String> {
    ::std::assert_eq!(::rillo::runtime::last_builds().len(), 1);
    ::std::result::Result::Ok(())
}

#[::rillo::main(crate = "::rillo", worker_threads = 2)]
async fn main_without_prelude() -> u8 {
    7
}

#[::core::prelude::v1::test]
fn main_without_prelude_runs() {
    ::std::assert_eq!(main_without_prelude(), 7);
}
