// Definitions that signatures.rs refers to, for checking it with rustc.
struct Pair { x: u8, y: u8 }
struct Wrap<T>(T);
struct Foo<const A: usize, const B: u8, const C: i8, const D: bool>;
macro_rules! vec_type { () => { Vec<u8> } }
