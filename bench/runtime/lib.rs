//! A stand-in for the `rillo` runtime with just what the test expansion
//! calls, for the crates the benchmarks generate. The proc-macro crate under
//! measurement is the dependency named `macros` (the plug-in or the
//! baseline), whose `test` attribute this crate re-exports.

pub use macros::test;

pub mod runtime {
    use std::future::Future;
    use std::pin::pin;
    use std::sync::Arc;
    use std::task::{Context, Poll, Wake, Waker};
    use std::thread::Thread;

    pub struct Builder {
        _private: (),
    }

    impl Builder {
        pub fn new_current_thread() -> Builder {
            Builder { _private: () }
        }

        pub fn new_multi_thread() -> Builder {
            Builder { _private: () }
        }

        pub fn enable_all(&mut self) -> &mut Self {
            self
        }

        pub fn worker_threads(&mut self, _count: usize) -> &mut Self {
            self
        }

        pub fn start_paused(&mut self, _paused: bool) -> &mut Self {
            self
        }

        pub fn build(&mut self) -> std::io::Result<Runtime> {
            Ok(Runtime { _private: () })
        }
    }

    pub struct Runtime {
        _private: (),
    }

    struct Unpark(Thread);

    impl Wake for Unpark {
        fn wake(self: Arc<Self>) {
            self.0.unpark();
        }
    }

    impl Runtime {
        /// Polls `future` on this thread until it completes.
        pub fn block_on<F: Future>(&self, future: F) -> F::Output {
            let mut future = pin!(future);
            let waker = Waker::from(Arc::new(Unpark(std::thread::current())));
            let mut cx = Context::from_waker(&waker);
            loop {
                if let Poll::Ready(value) = future.as_mut().poll(&mut cx) {
                    return value;
                }
                std::thread::park();
            }
        }
    }
}

/// Pins each named local in place, shadowing it with the pinned reference.
#[macro_export]
macro_rules! pin {
    ($($x:ident),* $(,)?) => { $(
        let mut $x = $x;
        #[allow(unused_mut)]
        let mut $x = unsafe { ::core::pin::Pin::new_unchecked(&mut $x) };
    )* };
}
