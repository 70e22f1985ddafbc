// A byte order mark.
fn f() {}
