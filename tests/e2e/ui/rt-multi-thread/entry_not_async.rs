#[rillo::main]
fn main() {}

#[rillo::test(bogus = 1)]
fn not_async_test() {}
