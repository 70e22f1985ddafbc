//! The shape of a runtime library that uses the `rillo-macros` plug-in: the
//! macros under the runtime's name, `pin!`, `select!`, and the
//! `runtime::Builder` that generated code calls. Not a real runtime:
//! `block_on` polls one future on the calling thread, and the builder records
//! what it was asked to build.

// The entry attributes, chosen by the enabled features.
#[cfg(feature = "rt-multi-thread")]
pub use rillo_macros::{main, test};
#[cfg(all(feature = "rt", not(feature = "rt-multi-thread")))]
pub use rillo_macros::{main_rt as main, test_rt as test};
#[cfg(not(feature = "rt"))]
pub use rillo_macros::{main_fail as main, test_fail as test};

// The helpers behind `select!`, reached by its expansion through `$crate`.
#[doc(hidden)]
pub use rillo_macros::{select_priv_clean_pattern, select_priv_declare_output_enum};

#[cfg(feature = "rt")]
pub mod runtime;
mod select;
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
