//@ run
//@ rustc-args: --test
//@ run-args: --test-threads 1
// Bodies of every shape at their top level: inner attributes before the
// statements, a doubled `;` (joint with the next), none but attributes,
// empty, a block last, a tail expression after an item.
#[rillo::test]
async fn inner_attributes_first() {
    #![allow(unused_variables)]
    #![allow(unused_mut)]
    let mut unused = 1;
    assert_eq!(2 + 2, 4);
}

#[rillo::test]
async fn doubled_semicolons() {
    let a = 1;;
    let b = a + 1;;;
    assert_eq!(b, 2);
}

#[rillo::test]
async fn only_attributes() {
    #![allow(unused)]
}

#[rillo::test]
async fn empty() {}

#[rillo::main(flavor = "current_thread")]
async fn block_last() -> u8 {
    #![allow(clippy::all)]
    let x = 3;
    { x + 1 }
}

#[rillo::main]
async fn item_then_tail() -> u8 {
    fn helper() -> u8 {
        5
    }
    helper()
}

#[test]
fn mains_return_their_tails() {
    assert_eq!(block_last(), 4);
    assert_eq!(item_then_tail(), 5);
}
