//@ run
// `#[rillo::main]` with each option: every function asks the builder for
// what its attribute says, and returns the body's value.
use rillo::runtime::{last_builds, BuildRecord, Flavor};

fn record(flavor: Flavor, worker_threads: Option<usize>, start_paused: Option<bool>) -> Vec<BuildRecord> {
    vec![BuildRecord { flavor, worker_threads, start_paused, enable_all: true }]
}

#[rillo::main]
async fn default_flavor() -> Vec<BuildRecord> {
    rillo::task::yield_now().await;
    last_builds()
}

#[rillo::main(worker_threads = 4)]
async fn four_workers() -> Vec<BuildRecord> {
    last_builds()
}

#[rillo::main(flavor = "multi_thread", worker_threads = 0x10)]
async fn sixteen_workers() -> Vec<BuildRecord> {
    last_builds()
}

#[rillo::main(flavor = "current_thread")]
async fn current_thread() -> Vec<BuildRecord> {
    last_builds()
}

#[rillo::main(Flavor = "current_thread", START_PAUSED = true,)]
async fn paused() -> Vec<BuildRecord> {
    last_builds()
}

#[rillo::main(flavor = "current_thread", start_paused = false)]
async fn not_paused() -> Vec<BuildRecord> {
    last_builds()
}

#[rillo::main(crate = "::rillo")]
async fn absolute_crate_path() -> Vec<BuildRecord> {
    last_builds()
}

#[rillo::main(flavor = "current_thread")]
async fn with_arguments(a: u32, b: u32) -> u32 {
    rillo::task::yield_now().await;
    a + b
}

#[rillo::main(flavor = "current_thread")]
async fn early_return(stop: bool) -> &'static str {
    if stop {
        return "stopped";
    }
    "ran to the end"
}

#[rillo::main]
async fn main() -> Result<(), String> {
    assert_eq!(last_builds(), record(Flavor::MultiThread, None, None));
    assert_eq!(default_flavor(), record(Flavor::MultiThread, None, None));
    assert_eq!(four_workers(), record(Flavor::MultiThread, Some(4), None));
    assert_eq!(sixteen_workers(), record(Flavor::MultiThread, Some(16), None));
    assert_eq!(current_thread(), record(Flavor::CurrentThread, None, None));
    assert_eq!(paused(), record(Flavor::CurrentThread, None, Some(true)));
    assert_eq!(not_paused(), record(Flavor::CurrentThread, None, Some(false)));
    assert_eq!(absolute_crate_path(), record(Flavor::MultiThread, None, None));
    assert_eq!(with_arguments(40, 2), 42);
    assert_eq!(early_return(true), "stopped");
    assert_eq!(early_return(false), "ran to the end");
    println!("every option reached the builder");
    Ok(())
}
