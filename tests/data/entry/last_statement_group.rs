#[rillo::main]
async fn main() {
    let a = 1;
    { a }
}
