// The runtime the documentation's examples run on (`cargo test --doc`),
// hidden from the pages: the paths an expansion calls
// (`rillo::runtime::Builder`, `rillo::pin!`), with a `block_on` that polls
// the one future on the calling thread.
extern crate rillo_macros;

mod rillo {
    pub use rillo_macros::{main, test};

    macro_rules! pin {
        ($name:ident) => {
            let mut $name = $name;
            #[allow(unused_mut)]
            let mut $name = unsafe { ::std::pin::Pin::new_unchecked(&mut $name) };
        };
    }
    pub(crate) use pin;

    pub mod runtime {
        use std::future::Future;
        use std::sync::Arc;
        use std::task::{Context, Poll, Wake, Waker};

        pub struct Builder;
        pub struct Runtime;

        impl Builder {
            pub fn new_multi_thread() -> Builder { Builder }
            pub fn new_current_thread() -> Builder { Builder }
            pub fn worker_threads(&mut self, _: usize) -> &mut Builder { self }
            pub fn start_paused(&mut self, _: bool) -> &mut Builder { self }
            pub fn enable_all(&mut self) -> &mut Builder { self }
            pub fn build(&mut self) -> std::io::Result<Runtime> { Ok(Runtime) }
        }

        struct NoWake;
        impl Wake for NoWake {
            fn wake(self: Arc<Self>) {}
        }

        impl Runtime {
            pub fn block_on<F: Future>(&self, future: F) -> F::Output {
                let waker = Waker::from(Arc::new(NoWake));
                let mut future = Box::pin(future);
                loop {
                    if let Poll::Ready(out) = future.as_mut().poll(&mut Context::from_waker(&waker)) {
                        return out;
                    }
                }
            }
        }
    }
}
