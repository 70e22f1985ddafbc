// A syntax error in the body is the user's, reported by rustc at the
// user's tokens; the attribute adds no error of its own.
#[rillo::main]
async fn main() {
    let x = ;
    println!("{}", x);
}

