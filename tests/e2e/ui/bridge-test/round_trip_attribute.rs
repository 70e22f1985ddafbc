//@ run
// An attribute's arguments and item go to the core as two streams sharing
// one span table; both come back unchanged (the attribute checks it) and
// the expansion is the arguments followed by the item.
#[rillo_macros::bridge_round_trip_attribute(const ANSWER: u8 = 4 * 10 + 2;)]
fn question() -> u8 {
    ANSWER
}

fn main() {
    assert_eq!(question(), 42);
}
