#[rillo::test]
async fn opaque() -> impl std::process::Termination { f().await }

#[rillo::test]
async fn never() -> ! { loop {} }
