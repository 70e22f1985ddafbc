#[rillo::main(bogus)]
async fn main(x: u8) { x; }
