#[rillo::test(crate = "a::b")]
async fn t() { f().await }

#[rillo::main(crate = "::rillo", worker_threads = 2)]
async fn main() { g().await; }
