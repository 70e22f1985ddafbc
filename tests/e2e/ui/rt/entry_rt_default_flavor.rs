// With `rt` alone there is no multi-thread runtime: `main` defaults to it and
// says so; asking for it by name says so too. `test` defaults to the
// current-thread runtime.
#[rillo::main]
async fn main() {}

#[rillo::main(flavor = "multi_thread")]
async fn asks_for_multi_thread() {}

#[rillo::test(flavor = "multi_thread", worker_threads = 2)]
async fn test_asks_for_multi_thread() {}
