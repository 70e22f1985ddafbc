#[rillo::main(worker_threads = 0)]
async fn main() { run().await }
