// Under #![no_implicit_prelude], without `crate = "::rillo"`: the expansion's
// `rillo::runtime::Builder` does not resolve, and rustc reports it at the
// body's last statement, whose span the generated code takes.
#![no_implicit_prelude]

#[::rillo::main]
async fn main() {
    let x = 1;
    let _y = x;
}
