//@ run
// With `rt` alone the current-thread flavour works for `main`, and `test`
// needs no option.
#[rillo::main(flavor = "current_thread", start_paused = true)]
async fn main() {
    rillo::task::yield_now().await;
    let builds = rillo::runtime::last_builds();
    assert_eq!(builds.len(), 1);
    assert_eq!(builds[0].flavor, rillo::runtime::Flavor::CurrentThread);
    assert_eq!(builds[0].start_paused, Some(true));
    println!("main ran on the current-thread runtime");
}
