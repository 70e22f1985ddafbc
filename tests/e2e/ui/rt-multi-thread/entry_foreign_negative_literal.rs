// A negative literal token built by another macro reaches the attribute as
// `-` and the number: it is a literal, so its value is what gets refused.
foreign_tokens::negative_literals! {
    #[rillo::main(flavor = "multi_thread", worker_threads = -2)]
    async fn main() {}
}
