#[rillo::test(flavor = "current_thread",, start_paused = true)]
async fn two_commas() {}

#[rillo::test(flavor = "current_thread"; start_paused = true)]
async fn semicolon() {}

#[rillo::test(fn = 1)]
async fn keyword() {}

#[rillo::test(a:: = 1)]
async fn dangling_colons() {}

#[rillo::test(a = #[x] 1)]
async fn attribute_value() {}

#[rillo::test(a = )]
async fn missing_value() {}

fn main() {}
