#[rillo::main]
async fn main() {}
