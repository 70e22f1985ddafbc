//@ run
// The shape `#[rillo::main(worker_threads = 4)]` generates, written out: the
// runtime must compile it and run the body.
fn main() {
    let body = async {
        rillo::task::yield_now().await;
        println!("body ran");
    };
    #[allow(clippy::expect_used, clippy::diverging_sub_expression)]
    {
        let builds = rillo::runtime::last_builds();
        assert!(builds.is_empty());
        return rillo::runtime::Builder::new_multi_thread()
            .worker_threads(4usize)
            .enable_all()
            .build()
            .expect("Failed building the Runtime")
            .block_on(body);
    }
}
