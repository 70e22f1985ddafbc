//! The shape of a runtime library that uses the `rillo-macros` plug-in: the
//! macros under the runtime's name, `pin!`, and the `runtime::Builder` that
//! generated code calls. Not a real runtime: `block_on` polls one future on
//! the calling thread, and the builder records what it was asked to build.

// The entry attributes, chosen by the enabled features.
//
// With `rt-multi-thread`:            pub use rillo_macros::{main, test};
// With `rt` only:                    pub use rillo_macros::{main_rt as main, test_rt as test};
// These two lines go here once the plug-in declares those macros.
#[cfg(not(feature = "rt"))]
pub use rillo_macros::{main_fail as main, test_fail as test};

#[cfg(feature = "rt")]
pub mod runtime;
pub mod task;

/// Pins local variables in place: each named variable is moved into the
/// macro's frame and shadowed by a `Pin<&mut T>` to it.
///
/// ```
/// let body = async { 1 };
/// rillo::pin!(body);
/// let _: std::pin::Pin<&mut _> = body;
/// ```
#[macro_export]
macro_rules! pin {
    ($($name:ident),+ $(,)?) => {
        $(
            #[allow(unused_mut)]
            let mut $name = ::core::pin::pin!($name);
        )+
    };
}
