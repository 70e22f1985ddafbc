#[rillo::test(flavor = "current_thread", start_paused = true)]
async fn t() -> Result<(), E> { f().await; Ok(()) }
