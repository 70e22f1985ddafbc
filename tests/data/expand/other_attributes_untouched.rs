#[other::main]
async fn a() {}

#[rillo::main_fail::nested]
async fn b() {}

#[rillo::unknown]
async fn c() {}

#![inner]
const X: u8 = 1;
