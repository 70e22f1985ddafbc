/// ab
fn f() {}
