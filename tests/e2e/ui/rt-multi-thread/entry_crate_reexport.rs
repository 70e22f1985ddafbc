//@ run
//@ rustc-args: --test
//@ run-args: --test-threads 1
// The runtime reached through a re-export: the attribute by that path, and
// the generated code through the `crate` option.
mod support {
    pub use ::rillo as runtime_lib;
}

#[support::runtime_lib::test(crate = "support::runtime_lib")]
async fn through_reexport() -> Result<(), String> {
    assert_eq!(support::runtime_lib::runtime::last_builds().len(), 1);
    Ok(())
}

#[support::runtime_lib::main(crate = "crate::support::runtime_lib", flavor = "current_thread")]
async fn main_through_reexport() -> u8 {
    7
}

#[test]
fn main_through_reexport_runs() {
    assert_eq!(main_through_reexport(), 7);
}
