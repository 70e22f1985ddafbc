//@ run-fail
//@ rustc-args: --test
//@ run-args: --ignored --test-threads 1
// A test that returns `Err` fails, printing the error.
#[rillo::test]
#[ignore]
async fn returns_err() -> Result<(), String> {
    rillo::task::yield_now().await;
    Err("the test failed".to_string())
}

#[rillo::test]
#[ignore]
async fn returns_ok() -> Result<(), String> {
    Ok(())
}
