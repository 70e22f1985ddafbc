#[rillo::main(flavor = "current_thread")]
async fn main() { let x = f().await; x }

#[rillo::main]
async fn semicolon_alone() { ; }
