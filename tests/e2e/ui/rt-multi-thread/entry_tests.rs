//@ run
//@ rustc-args: --test
//@ run-args: --test-threads 1
// `#[rillo::test]` as a test suite meets it: plain tests, tests returning
// `Result`, `#[should_panic]`, `#[ignore]`, doc comments, inner attributes
// and options.
use rillo::runtime::{last_builds, BuildRecord, Flavor};

/// A doc comment stays on the test.
#[rillo::test]
async fn passes() {
    rillo::task::yield_now().await;
    assert_eq!(
        last_builds(),
        vec![BuildRecord { flavor: Flavor::CurrentThread, worker_threads: None, start_paused: None, enable_all: true }]
    );
}

#[rillo::test]
async fn returns_ok() -> Result<(), String> {
    rillo::task::yield_now().await;
    Ok(())
}

#[rillo::test]
#[should_panic(expected = "boom")]
async fn panics() {
    rillo::task::yield_now().await;
    panic!("boom");
}

// Run with `--ignored` by entry_test_err_fails.rs; here it must not run.
#[rillo::test]
#[ignore = "returns an error"]
async fn returns_err() -> Result<(), String> {
    Err("the test failed".to_string())
}

#[rillo::test]
async fn inner_attribute() {
    #![allow(unused_variables)]
    let unused = 1;
}

#[rillo::test(flavor = "multi_thread", worker_threads = 2)]
async fn two_workers() {
    assert_eq!(
        last_builds(),
        vec![BuildRecord { flavor: Flavor::MultiThread, worker_threads: Some(2), start_paused: None, enable_all: true }]
    );
}

#[rillo::test(start_paused = true)]
async fn paused() {
    assert_eq!(last_builds()[0].start_paused, Some(true));
}

#[rillo::test(flavor = "multi_thread")]
async fn multi_thread_default_workers() -> Result<(), Box<dyn std::error::Error>> {
    assert_eq!(last_builds()[0].worker_threads, None);
    let parsed: u8 = "7".parse()?;
    assert_eq!(parsed, 7);
    Ok(())
}

// A test is still an ordinary function: its `Err` comes back to a caller.
#[test]
fn the_error_is_the_return_value() {
    assert_eq!(returns_err(), Err("the test failed".to_string()));
}
