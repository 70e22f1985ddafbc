#[rillo::main(worker_threads = 0)]
struct S;
