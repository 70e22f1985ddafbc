// Without `rt` or `rt-multi-thread`, `rillo::main` is `main_fail`, whose answer is the error alone: the
// function is gone, so rustc also says the crate has no `main` (E0601), which the message cannot prevent.
#[rillo::main]
async fn main() {}
