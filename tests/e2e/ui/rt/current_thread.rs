//@ run
// With `rt` alone the current-thread builder is there and runs a future.
fn main() {
    let runtime = rillo::runtime::Builder::new_current_thread().enable_all().build().unwrap();
    let value = runtime.block_on(async {
        rillo::task::yield_now().await;
        40 + 2
    });
    assert_eq!(value, 42);
    assert_eq!(rillo::runtime::last_builds().len(), 1);
}
