// `$crate` in the options of an entry attribute written by `macro_rules!`:
// each is refused as any other bad value, at its own tokens, and the
// function is kept (no error at a caller). A `crate = "…"` string is a
// path to parse, where `$crate` is not one.
pub const N: usize = 2;

macro_rules! generate {
    () => {
        #[rillo::main(worker_threads = $crate::N)]
        async fn workers_path() {}

        #[rillo::main(crate = $crate)]
        async fn crate_not_a_string() {}

        #[rillo::main($crate)]
        async fn option_name() {}

        #[rillo::main($crate::flavor = "current_thread")]
        async fn option_path() {}

        #[rillo::main(crate = "$crate::rt")]
        async fn crate_string() {}
    };
}

generate!();

fn main() {
    workers_path();
    crate_not_a_string();
    option_name();
    option_path();
    crate_string();
}
