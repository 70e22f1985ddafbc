//! The procedural macros of the `rillo` async runtime. Use them through the
//! runtime (`#[rillo::main]`, `#[rillo::test]`), which re-exports the
//! variants that match its enabled features; this crate is its compiler
//! plug-in. Each call's tokens are handed to a C++ core (src/ in this
//! package), which holds all the logic.

#![deny(missing_docs)]

extern crate proc_macro;

use proc_macro::TokenStream;

mod bridge;
mod ffi;
// Reads span positions (Rust 1.88); the feature is for this repository's
// tests, which run on a newer toolchain than the crate needs.
#[cfg(feature = "bridge-test")]
#[allow(clippy::incompatible_msrv)]
mod round_trip;
#[cfg(test)]
mod table_test;
// The build script's choice of compiler and flags per host, tested with the
// crate's own tests (its `tests` module).
#[cfg(test)]
#[allow(dead_code)]
#[path = "../build.rs"]
mod build_script;
mod wire;

// The macro table: the declarations of the core's table
// (src/lib/macro_table.cpp), in its order and with its kinds; a unit test
// (rust/table_test.rs) compares the two. To add a macro, add its line to the
// C++ table and, at the same place here, one declaration of the same kind
// that names it:
//
//     /// What a user of the runtime reads on the macro's page.
//     #[proc_macro_attribute]
//     pub fn name(args: TokenStream, item: TokenStream) -> TokenStream {
//         bridge::attribute("name", args, item)
//     }
//
// or, for a function-like macro:
//
//     /// ...
//     #[proc_macro]
//     pub fn name(input: TokenStream) -> TokenStream {
//         bridge::function_like("name", input, bridge::TooDeep::Panic)
//     }

#[doc = include_str!("docs/main.md")]
#[proc_macro_attribute]
pub fn main(args: TokenStream, item: TokenStream) -> TokenStream {
    bridge::entry_attribute("main", args, item)
}

/// The `main` attribute of a `rillo` build with the `rt` feature but without
/// `rt-multi-thread`; the runtime re-exports it as `main`. Only the
/// current-thread flavour is available, so write
/// `#[rillo::main(flavor = "current_thread")]`: without it, or with
/// `flavor = "multi_thread"`, the attribute reports that the
/// `rt-multi-thread` feature is disabled.
///
#[doc = include_str!("docs/main.md")]
#[proc_macro_attribute]
pub fn main_rt(args: TokenStream, item: TokenStream) -> TokenStream {
    bridge::entry_attribute("main_rt", args, item)
}

#[doc = include_str!("docs/test.md")]
#[proc_macro_attribute]
pub fn test(args: TokenStream, item: TokenStream) -> TokenStream {
    bridge::entry_attribute("test", args, item)
}

/// The `test` attribute of a `rillo` build with the `rt` feature but without
/// `rt-multi-thread`; the runtime re-exports it as `test`. The default
/// current-thread flavour works as usual; `flavor = "multi_thread"` reports
/// that the `rt-multi-thread` feature is disabled.
///
#[doc = include_str!("docs/test.md")]
#[proc_macro_attribute]
pub fn test_rt(args: TokenStream, item: TokenStream) -> TokenStream {
    bridge::entry_attribute("test_rt", args, item)
}

/// Marks an `async fn` as the program's entry point, to be run on the
/// runtime.
///
/// This build of `rillo` has neither the `rt` nor the `rt-multi-thread`
/// feature, so there is no runtime to run it on: the attribute always fails
/// with `The #[rillo::main] macro requires rt or rt-multi-thread.` Enable
/// one of the two features of `rillo` in your `Cargo.toml`.
#[proc_macro_attribute]
pub fn main_fail(args: TokenStream, item: TokenStream) -> TokenStream {
    bridge::attribute("main_fail", args, item)
}

/// Marks an `async fn` as a test, to be run on the runtime.
///
/// This build of `rillo` has neither the `rt` nor the `rt-multi-thread`
/// feature, so there is no runtime to run it on: the attribute always fails
/// with `The #[rillo::test] macro requires rt or rt-multi-thread.` Enable
/// one of the two features of `rillo` in your `Cargo.toml`.
#[proc_macro_attribute]
pub fn test_fail(args: TokenStream, item: TokenStream) -> TokenStream {
    bridge::attribute("test_fail", args, item)
}

/// Internal helper of `rillo::select!`, not meant to be invoked by hand.
///
/// Takes one delimited group holding one token tree per branch of the
/// selection and declares, in the invoking module, the branch output enum
/// `Out<_0, _1, …>` (one variant per branch holding that branch's output, and
/// `Disabled`) and `Mask`, the narrowest of `u8`, `u16`, `u32` and `u64` that
/// has a bit per branch. Fails with "up to 64 branches supported" past 64
/// branches and with "unexpected macro input" when the input does not start
/// with a group.
#[doc(hidden)]
#[proc_macro]
pub fn select_priv_declare_output_enum(input: TokenStream) -> TokenStream {
    bridge::function_like("select_priv_declare_output_enum", input, bridge::TooDeep::Panic)
}

/// Internal helper of `rillo::select!`, not meant to be invoked by hand.
///
/// Takes one pattern and expands to the same pattern without its binding
/// modes: the `ref` and `mut` of identifier patterns and the `mut` after the
/// `&` of reference patterns, wherever tuple, tuple struct, struct, slice,
/// or-, `@` and reference patterns lead. Input that is not one pattern comes
/// back unchanged.
#[doc(hidden)]
#[proc_macro]
pub fn select_priv_clean_pattern(input: TokenStream) -> TokenStream {
    bridge::function_like("select_priv_clean_pattern", input, bridge::TooDeep::InputBack)
}

// End of the macro table. The declarations below exist only with the
// `bridge-test` feature and test the bridge itself.

/// Test-only: sends the input through the core and back, checks that every
/// token, spacing, delimiter and span survived, and expands to the result.
#[cfg(feature = "bridge-test")]
#[proc_macro]
pub fn bridge_round_trip(input: TokenStream) -> TokenStream {
    round_trip::round_trip(input)
}

/// Test-only: sends the arguments and the item through the core as an
/// attribute's two streams, which share one span table, checks that both
/// came back unchanged, and expands to the arguments followed by the item.
#[cfg(feature = "bridge-test")]
#[proc_macro_attribute]
pub fn bridge_round_trip_attribute(args: TokenStream, item: TokenStream) -> TokenStream {
    round_trip::round_trip_attribute(args, item)
}

/// Test-only: makes the core panic with the message that follows `panic`
/// (`bridge_panic!(panic "message")`), which fails this invocation; any other
/// input expands to nothing.
#[cfg(feature = "bridge-test")]
#[proc_macro]
pub fn bridge_panic(input: TokenStream) -> TokenStream {
    bridge::call_function_like(input, |input| ffi::bridge_test_expand("panic", &[], input))
}
