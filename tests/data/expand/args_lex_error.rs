// rillo-expand: --macro test_fail --args 'worker_threads = 0x'
async fn t() {}
