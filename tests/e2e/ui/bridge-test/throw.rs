// A failure in the core fails that one invocation, with its message; rustc
// reports each and goes on with the rest of the crate.
rillo_macros::bridge_throw!(panic "the first invocation fails");
rillo_macros::bridge_throw!(runtime_error);
rillo_macros::bridge_throw!(bad_alloc);
rillo_macros::bridge_throw!(other);
rillo_macros::bridge_throw!(nothing);

fn main() {
    let unrelated: u32 = "still reported";
}
