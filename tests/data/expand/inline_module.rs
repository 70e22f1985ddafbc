#[cfg(test)]
mod tests {
    use super::*;

    #[rillo::test_fail]
    async fn inside() {}

    mod deeper {
        #[rillo::main_fail] fn deepest() {}
    }
}
