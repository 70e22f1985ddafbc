//@ run
//@ rustc-args: --test
//@ run-args: --test-threads 1
// Tests whose return type a `let` cannot name, `impl Trait` or `!`, compile
// and run as a plain `#[test]` would (their future's `Output` is inferred);
// `#[rillo::main]` takes the same functions.
use std::process::{ExitCode, Termination};

#[rillo::test]
async fn returns_impl_termination() -> impl Termination {
    rillo::task::yield_now().await;
    ExitCode::SUCCESS
}

#[rillo::test]
async fn returns_result_of_impl() -> Result<impl Termination, String> {
    rillo::task::yield_now().await;
    Ok(())
}

// A test that passes never returns, so this one only has to compile; the
// warning is the standard test harness's, as for a plain `#[test]`.
#[rillo::test]
#[ignore = "never returns"]
async fn never_returns() -> ! {
    loop {
        rillo::task::yield_now().await;
    }
}

#[rillo::test]
async fn returns_a_named_type() -> Result<(), String> {
    Ok(())
}

#[rillo::main]
async fn main_with_impl() -> impl Termination {
    ExitCode::SUCCESS
}

#[test]
fn the_main_function_runs() {
    let _ = main_with_impl().report();
}
