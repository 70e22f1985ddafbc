// Without `rt` or `rt-multi-thread`, `rillo::main` is `main_fail`: the error
// sits under the attribute and the function is gone.
#[rillo::main]
async fn main() {}
