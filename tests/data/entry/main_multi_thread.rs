#[rillo::main]
async fn main() { f().await; }
