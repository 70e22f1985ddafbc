#[rillo::main]
struct NotAFunction;

#[rillo::test(bogus)]
static NOT_A_TEST: u8 = 1;

#[rillo::main]
async fn declared_only();

fn main() {}
