//! An example program on the `rillo` runtime, which builds the plug-in.

async fn greet(name: &str) -> String {
    rillo::task::yield_now().await;
    format!("hello from {}", name)
}

#[rillo::main(worker_threads = 4)]
async fn main() {
    println!("{}", greet("rillo").await);
}
