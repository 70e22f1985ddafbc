#[rillo::test]
async fn without_return_type() { x().await; }

#[rillo::test(flavor = "multi_thread", worker_threads = 2)]
async fn with_return_type() -> Result<(), Box<dyn std::error::Error>> { Ok(()) }
