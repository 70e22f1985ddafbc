//@ rustc-args: --test
// The body is never parsed by the attribute: rustc reports the user's own
// mistakes at the user's tokens, and the attribute adds no error.
fn main() {}

#[rillo::test]
async fn type_error() {
    let n: u8 = "not a number";
    assert_eq!(n, 1);
}

#[rillo::test]
async fn unknown_name() -> Result<(), String> {
    undefined_function().await?;
    Ok(())
}

#[rillo::main(flavor = "current_thread")]
async fn missing_value() -> u8 {
    if true {
        return 1;
    }
}
