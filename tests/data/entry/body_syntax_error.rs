#[rillo::main]
async fn main() { let x = ; x + }
