#[rillo::test(Foo = 1)]
async fn unknown_name_value() {}

#[rillo::test(bogus)]
async fn unknown_name() {}

#[rillo::test(worker_threads = 2 + 2)]
async fn not_a_literal() {}

#[rillo::test(core_threads = 4)]
async fn renamed() {}

#[rillo::test(a::b = 1)]
async fn not_an_ident() {}

#[rillo::test(a::b)]
async fn path_not_an_ident() {}

#[rillo::test(flavor("current_thread"))]
async fn list_form() {}

#[rillo::test(multi_thread)]
async fn bare_multi_thread() {}

#[rillo::test(Single_Threaded)]
async fn bare_single_threaded() {}

#[rillo::test(worker_threads)]
async fn bare_option() {}

fn main() {}
