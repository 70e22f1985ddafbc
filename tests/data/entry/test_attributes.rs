/// Checks a thing.
#[rillo::test]
#[ignore = "slow"]
#[should_panic(expected = "boom")]
pub(crate) async fn t() {
    #![allow(unused_variables)]
    let x = 1;
    panic!("boom");
}
