//! What the code that `#[rillo::main]` and `#[rillo::test]` generate calls:
//! `Builder::new_current_thread()` / `new_multi_thread()`, the options,
//! `build()` and `Runtime::block_on`. Each `build()` is recorded on the
//! calling thread so that tests can check what an expansion asked for.

use std::cell::RefCell;
use std::future::Future;
use std::sync::Arc;
use std::task::{Context, Poll, Wake, Waker};
use std::thread::{self, Thread};

/// The kind of runtime a builder makes.
#[derive(Debug, Clone, Copy, PartialEq, Eq)]
pub enum Flavor {
    /// Everything on the thread that calls `block_on`.
    CurrentThread,
    /// A pool of worker threads (here in name only).
    MultiThread,
}

/// What one `Builder::build()` was asked for.
#[derive(Debug, Clone, PartialEq, Eq)]
pub struct BuildRecord {
    /// The constructor used.
    pub flavor: Flavor,
    /// The argument of `worker_threads`, if called.
    pub worker_threads: Option<usize>,
    /// The argument of `start_paused`, if called.
    pub start_paused: Option<bool>,
    /// Whether `enable_all` was called.
    pub enable_all: bool,
}

thread_local! {
    static BUILDS: RefCell<Vec<BuildRecord>> = const { RefCell::new(Vec::new()) };
}

/// The builds made on this thread so far, oldest first; clears the record.
pub fn last_builds() -> Vec<BuildRecord> {
    BUILDS.with(|builds| builds.take())
}

/// Configures and builds a [`Runtime`].
#[derive(Debug)]
pub struct Builder {
    record: BuildRecord,
}

impl Builder {
    fn with_flavor(flavor: Flavor) -> Builder {
        Builder { record: BuildRecord { flavor, worker_threads: None, start_paused: None, enable_all: false } }
    }

    /// A builder of a runtime that runs everything on the current thread.
    pub fn new_current_thread() -> Builder {
        Builder::with_flavor(Flavor::CurrentThread)
    }

    /// A builder of a runtime with a pool of worker threads.
    #[cfg(feature = "rt-multi-thread")]
    pub fn new_multi_thread() -> Builder {
        Builder::with_flavor(Flavor::MultiThread)
    }

    /// The number of worker threads; panics on zero.
    pub fn worker_threads(&mut self, count: usize) -> &mut Self {
        assert!(count > 0, "worker_threads must be greater than 0");
        self.record.worker_threads = Some(count);
        self
    }

    /// Whether time starts paused.
    pub fn start_paused(&mut self, paused: bool) -> &mut Self {
        self.record.start_paused = Some(paused);
        self
    }

    /// Enables every driver.
    pub fn enable_all(&mut self) -> &mut Self {
        self.record.enable_all = true;
        self
    }

    /// The runtime; records the build.
    pub fn build(&mut self) -> std::io::Result<Runtime> {
        BUILDS.with(|builds| builds.borrow_mut().push(self.record.clone()));
        Ok(Runtime { _private: () })
    }
}

/// Runs futures to completion.
#[derive(Debug)]
pub struct Runtime {
    _private: (),
}

struct ThreadWaker(Thread);

impl Wake for ThreadWaker {
    fn wake(self: Arc<Self>) {
        self.0.unpark();
    }

    fn wake_by_ref(self: &Arc<Self>) {
        self.0.unpark();
    }
}

impl Runtime {
    /// Polls `future` on this thread until it is ready, parking the thread
    /// while it waits for a wake.
    pub fn block_on<F: Future>(&self, future: F) -> F::Output {
        let mut future = std::pin::pin!(future);
        let waker = Waker::from(Arc::new(ThreadWaker(thread::current())));
        let mut cx = Context::from_waker(&waker);
        loop {
            if let Poll::Ready(output) = future.as_mut().poll(&mut cx) {
                return output;
            }
            thread::park();
        }
    }
}

#[cfg(test)]
mod tests {
    use super::*;

    #[test]
    fn block_on_polls_again_after_a_wake_and_builds_are_recorded() {
        let runtime = Builder::new_current_thread().start_paused(true).enable_all().build().unwrap();
        let value = runtime.block_on(async {
            crate::task::yield_now().await;
            crate::task::yield_now().await;
            7
        });
        assert_eq!(value, 7);
        assert_eq!(
            last_builds(),
            vec![BuildRecord {
                flavor: Flavor::CurrentThread,
                worker_threads: None,
                start_paused: Some(true),
                enable_all: true
            }]
        );
        assert!(last_builds().is_empty());
    }

    #[test]
    fn a_wake_from_another_thread_unparks_block_on() {
        struct WokenLater(bool);
        impl Future for WokenLater {
            type Output = ();
            fn poll(mut self: std::pin::Pin<&mut Self>, cx: &mut Context<'_>) -> Poll<()> {
                if self.0 {
                    return Poll::Ready(());
                }
                self.0 = true;
                let waker = cx.waker().clone();
                std::thread::spawn(move || {
                    std::thread::sleep(std::time::Duration::from_millis(10));
                    waker.wake();
                });
                Poll::Pending
            }
        }
        let runtime = Builder::new_current_thread().build().unwrap();
        runtime.block_on(WokenLater(false));
    }

    #[test]
    #[should_panic(expected = "worker_threads must be greater than 0")]
    fn zero_workers_is_refused() {
        Builder::new_current_thread().worker_threads(0);
    }
}
