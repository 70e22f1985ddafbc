// A panic in the core fails that one invocation, with its message; rustc
// reports each and goes on with the rest of the crate.
rillo_macros::bridge_panic!(panic "the first invocation fails");
rillo_macros::bridge_panic!(panic "and so does the second");
rillo_macros::bridge_panic!(nothing);

fn main() {
    let unrelated: u32 = "still reported";
}
