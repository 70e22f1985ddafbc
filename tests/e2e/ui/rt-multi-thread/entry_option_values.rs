#[rillo::test(flavor = "Current_Thread")]
async fn no_such_flavor() {}

#[rillo::test(flavor = "single_thread")]
async fn single_thread() {}

#[rillo::test(flavor = "basic_scheduler")]
async fn basic_scheduler() {}

#[rillo::test(flavor = b"multi_thread")]
async fn flavor_not_a_string() {}

#[rillo::test(flavor = "multi_thread", worker_threads = 0)]
async fn zero_workers() {}

#[rillo::test(flavor = "multi_thread", worker_threads = 123456789012345678901)]
async fn too_many_workers() {}

#[rillo::test(flavor = "multi_thread", worker_threads = "4")]
async fn workers_not_an_integer() {}

#[rillo::test(start_paused = 1)]
async fn paused_not_a_bool() {}

#[rillo::test(crate = "a b")]
async fn crate_not_a_path() {}

#[rillo::test(crate = 5)]
async fn crate_not_a_string() {}

#[rillo::test(start_paused = true, start_paused = true)]
async fn paused_twice() {}

fn main() {}
