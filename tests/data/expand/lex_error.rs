// rillo-expand: --macro main_fail
async fn main() {
    let s = "unterminated;
}
