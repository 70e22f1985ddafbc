/// Marks an `async fn` as the entry point of a program that runs on a
/// `rillo` runtime.
///
/// The function becomes an ordinary `fn` whose body builds a runtime with the
/// options given in the attribute and blocks on the original body, returning
/// its result. Without options a multi-thread runtime is built, with as many
/// worker threads as the machine has cores.
///
/// This attribute needs the `rt-multi-thread` feature of `rillo` for the
/// multi-thread flavour; with only `rt` enabled, write
/// `#[rillo::main(flavor = "current_thread")]`.
///
/// # Options
///
/// - `flavor = "multi_thread"` or `flavor = "current_thread"`: the kind of
///   runtime. `multi_thread` is the default.
/// - `worker_threads = N`: the number of worker threads (at least 1); only
///   with the multi-thread flavour.
/// - `start_paused = true`: start the runtime's clock paused; only with the
///   current-thread flavour.
/// - `crate = "path::to::rillo"`: the path under which the runtime library is
///   reached, for a crate that re-exports it under another name.
///
/// Option names ignore case; values do not. Each option may be given once.
///
/// # Examples
///
/// ```ignore
/// #[rillo::main]
/// async fn main() {
///     println!("Hello world");
/// }
/// ```
///
/// is the same program as
///
/// ```ignore
/// fn main() {
///     rillo::runtime::Builder::new_multi_thread()
///         .enable_all()
///         .build()
///         .expect("Failed building the Runtime")
///         .block_on(async {
///             println!("Hello world");
///         })
/// }
/// ```
///
/// A single-threaded runtime:
///
/// ```ignore
/// #[rillo::main(flavor = "current_thread")]
/// async fn main() {
///     println!("Hello world");
/// }
/// ```
///
/// Four worker threads:
///
/// ```ignore
/// #[rillo::main(flavor = "multi_thread", worker_threads = 4)]
/// async fn main() {
///     println!("Hello world");
/// }
/// ```
///
/// Through a re-export of `rillo`:
///
/// ```ignore
/// #[my_rt::main(crate = "my_rt")]
/// async fn main() {
///     println!("Hello world");
/// }
/// ```
///
/// The function named `main` may not take parameters. On a mistake in the
/// options the function is still rewritten (with a current-thread runtime)
/// so that errors in the body are reported too, and the option error comes
/// with the span of the option at fault.
//// ---- test
/// Marks an `async fn` as a test that runs on its own `rillo` runtime.
///
/// The function becomes an ordinary `fn` carrying the standard `#[test]`
/// attribute; its body builds a runtime with the options given in the
/// attribute and blocks on the original body. Without options a
/// current-thread runtime is built, one per test.
///
/// The test may return `()` or any type a test may return, such as
/// `Result<(), E>`: an `Err` fails the test. Other test attributes, such as
/// `#[should_panic]` and `#[ignore]`, and doc comments stay on the function.
/// Do not add a second `#[test]`: this attribute already makes it a test.
///
/// # Options
///
/// - `flavor = "current_thread"` or `flavor = "multi_thread"`: the kind of
///   runtime. `current_thread` is the default.
/// - `worker_threads = N`: the number of worker threads (at least 1); only
///   with the multi-thread flavour.
/// - `start_paused = true`: start the runtime's clock paused, so that timers
///   fire as soon as every task waits; only with the current-thread flavour.
/// - `crate = "path::to::rillo"`: the path under which the runtime library is
///   reached, for a crate that re-exports it under another name.
///
/// Option names ignore case; values do not. Each option may be given once.
///
/// # Examples
///
/// ```ignore
/// #[rillo::test]
/// async fn my_test() {
///     assert!(true);
/// }
/// ```
///
/// is the same test as
///
/// ```ignore
/// #[test]
/// fn my_test() {
///     rillo::runtime::Builder::new_current_thread()
///         .enable_all()
///         .build()
///         .expect("Failed building the Runtime")
///         .block_on(async {
///             assert!(true);
///         })
/// }
/// ```
///
/// On a multi-thread runtime with two workers:
///
/// ```ignore
/// #[rillo::test(flavor = "multi_thread", worker_threads = 2)]
/// async fn my_test() {
///     assert!(true);
/// }
/// ```
///
/// With the clock paused, returning a `Result`:
///
/// ```ignore
/// #[rillo::test(start_paused = true)]
/// async fn times_out() -> Result<(), String> {
///     Ok(())
/// }
/// ```
