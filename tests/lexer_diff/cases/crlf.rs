// CRLF line ends and a byte order mark.
fn f() {
    "a
b" /// doc
}
