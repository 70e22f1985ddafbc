#[rillo::test(worker_threads = 2)]
async fn workers_on_current_thread() {}

#[rillo::test(flavor = "multi_thread", start_paused = false)]
async fn paused_on_multi_thread() {}

#[rillo::main(start_paused = true)]
async fn main() {}
