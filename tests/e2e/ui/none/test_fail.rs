// Without `rt` or `rt-multi-thread`, `rillo::test` is `test_fail`; its
// arguments are not read.
#[rillo::test(flavor = "bogus", anything)]
async fn a_test() {}

fn main() {}
