//@ run
//@ rustc-args: --test
// The shape `#[rillo::test(start_paused = true)]` generates, written out,
// and a check of what it asked the builder for.
#[::core::prelude::v1::test]
fn paused_test() {
    let body = async {
        rillo::task::yield_now().await;
        assert_eq!(1 + 1, 2);
    };
    rillo::pin!(body);
    let body: ::std::pin::Pin<&mut dyn ::std::future::Future<Output = ()>> = body;
    #[allow(clippy::expect_used, clippy::diverging_sub_expression)]
    {
        return rillo::runtime::Builder::new_current_thread()
            .start_paused(true)
            .enable_all()
            .build()
            .expect("Failed building the Runtime")
            .block_on(body);
    }
}

#[test]
fn the_build_is_recorded() {
    paused_test();
    let builds = rillo::runtime::last_builds();
    assert_eq!(builds.len(), 1);
    assert_eq!(builds[0].flavor, rillo::runtime::Flavor::CurrentThread);
    assert_eq!(builds[0].start_paused, Some(true));
    assert_eq!(builds[0].worker_threads, None);
    assert!(builds[0].enable_all);
}
