// Spans come back from the core: rustc points the errors in the
// round-tripped tokens at their source, across lines and inside groups.
rillo_macros::bridge_round_trip! {
    fn f() -> u32 {
        let x: u32 = "not a number";
        (
            x,
            undefined_name
        )
    }
}

fn main() {}
