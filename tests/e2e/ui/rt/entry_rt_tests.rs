//@ run
//@ rustc-args: --test
//@ run-args: --test-threads 1
#[rillo::test]
async fn default_test() {
    assert_eq!(rillo::runtime::last_builds()[0].flavor, rillo::runtime::Flavor::CurrentThread);
}

#[rillo::test(start_paused = true)]
async fn paused_test() -> Result<(), String> {
    assert_eq!(rillo::runtime::last_builds()[0].start_paused, Some(true));
    Ok(())
}
