#[rillo::test(flavor = "multi_thread", worker_threads = 2)]
async fn works() {
    assert_eq!(1 + 1, 2);
}

#[rillo::main]
fn not_async() {}
