//! An example program on the `rillo` runtime, which builds the plug-in.
//!
//! `main` is written out as `#[rillo::main(worker_threads = 4)]` on
//! `async fn main()` expands to; once the plug-in declares `main`, the
//! attribute replaces the hand-written body.

async fn greet(name: &str) -> String {
    rillo::task::yield_now().await;
    format!("hello from {}", name)
}

fn main() {
    let body = async {
        println!("{}", greet("rillo").await);
    };
    #[allow(clippy::expect_used, clippy::diverging_sub_expression)]
    {
        return rillo::runtime::Builder::new_multi_thread()
            .worker_threads(4usize)
            .enable_all()
            .build()
            .expect("Failed building the Runtime")
            .block_on(body);
    }
}
