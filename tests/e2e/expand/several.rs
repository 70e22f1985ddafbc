#[rillo::main(worker_threads = 4)]
async fn main() {
    let x = 1;
    x;
}

/// A helper on a current-thread runtime.
#[rillo::main(flavor = "current_thread", start_paused = true)]
pub(crate) async fn helper(a: u8) -> u8 {
    #![allow(unused_mut)]
    let mut b = a;
    b
}

#[rillo::test]
#[ignore]
async fn a_test() -> Result<(), String> {
    Ok(())
}

#[rillo::test(flavor = "multi_thread", crate = "::rillo")]
async fn another() {}

#[rillo::main(bogus)]
async fn wrong() {}

#[inline]
fn untouched() {}
