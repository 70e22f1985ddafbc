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
#[cfg(feature = "bridge-test")]
mod round_trip;
#[cfg(test)]
mod table_test;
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
//         bridge::function_like("name", input)
//     }

/// Marks an `async fn` as the program's entry point, to be run on the
/// runtime.
///
/// This build of `rillo` has neither the `rt` nor the `rt-multi-thread`
/// feature, so there is no runtime to run it on: the attribute always fails
/// with "The #[rillo::main] macro requires rt or rt-multi-thread." Enable
/// one of the two features of `rillo` in your `Cargo.toml`.
#[proc_macro_attribute]
pub fn main_fail(args: TokenStream, item: TokenStream) -> TokenStream {
    bridge::attribute("main_fail", args, item)
}

/// Marks an `async fn` as a test, to be run on the runtime.
///
/// This build of `rillo` has neither the `rt` nor the `rt-multi-thread`
/// feature, so there is no runtime to run it on: the attribute always fails
/// with "The #[rillo::test] macro requires rt or rt-multi-thread." Enable
/// one of the two features of `rillo` in your `Cargo.toml`.
#[proc_macro_attribute]
pub fn test_fail(args: TokenStream, item: TokenStream) -> TokenStream {
    bridge::attribute("test_fail", args, item)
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

/// Test-only: makes the core throw what the input names (`panic "message"`,
/// `bad_alloc`, `runtime_error`, `other`), which fails this invocation.
#[cfg(feature = "bridge-test")]
#[proc_macro]
pub fn bridge_throw(input: TokenStream) -> TokenStream {
    let mut spans = bridge::Spans::new();
    let bytes = bridge::encode(input, &mut spans).unwrap_or_else(|message| panic!("{}", message));
    bridge::finish(ffi::bridge_test_expand("throw", &bytes), &spans)
}
