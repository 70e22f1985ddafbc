// Negative numbers as written are literals too; a negated name is not.
#[rillo::test(flavor = "multi_thread", worker_threads = -2)]
async fn negative_workers() {}

#[rillo::test(flavor = -1)]
async fn negative_flavor() {}

#[rillo::test(flavor = "multi_thread", worker_threads = -n)]
async fn negated_name() {}

fn main() {}
