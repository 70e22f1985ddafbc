use std::time::Duration;

/// Runs without a runtime.
#[rillo::test_fail]
#[ignore = "slow"]
async fn first() {
    std::thread::sleep(Duration::from_millis(1));
}

#[cfg(test)]
fn untouched() -> u8 { 1 }

#[rillo::main_fail(flavor = "current_thread")]
async fn main() {}
