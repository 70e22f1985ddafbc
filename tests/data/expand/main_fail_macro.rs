// rillo-expand: --macro main_fail --args 'flavor = "multi_thread", worker_threads = 4'
async fn main() {
    println!("never printed");
}
