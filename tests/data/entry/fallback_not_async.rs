#[rillo::test(flavor = "multi_thread")]
fn t() { run() }
