//@ run
// `select!` matches each output by reference with the cleaned pattern before
// it hands the output to the handler with the pattern as written. Each branch
// below compiles only if the cleaning removed the binding modes: `ref mut`
// behind `&` cannot borrow mutably, `mut s` would move a String out from
// behind `&`, and a `ref` or `mut` inside a struct, slice or tuple pattern
// would do the same.

struct Pair {
    name: String,
    count: u32,
}

async fn run() -> Vec<String> {
    let mut seen = Vec::new();

    let n = rillo::select! {
        Some(ref mut n) = async { Some(7u32) } => { *n += 1; *n }
    };
    seen.push(format!("ref mut: {}", n));

    let s = rillo::select! {
        Some(mut s) = async { Some(String::from("moved")) } => { s.push('!'); s }
    };
    seen.push(format!("mut: {}", s));

    let (name, count) = rillo::select! {
        Pair { ref name, mut count } = async { Pair { name: String::from("pair"), count: 1 } } => {
            count += 1;
            (name.clone(), count)
        }
    };
    seen.push(format!("struct: {} {}", name, count));

    let joined = rillo::select! {
        [ref mut first, ref rest @ ..] = async { [String::from("a"), String::from("b"), String::from("c")] } => {
            first.push('+');
            format!("{}{}", first, rest.concat())
        }
    };
    seen.push(format!("slice: {}", joined));

    let picked = rillo::select! {
        (Err(mut e) | Ok(mut e), ref tag) = async { (Ok::<String, String>(String::from("ok")), 3u8) } => {
            e.push_str(&tag.to_string());
            e
        }
    };
    seen.push(format!("or: {}", picked));

    // A branch whose output does not match is disabled; the next one wins.
    let second = rillo::select! {
        Some(mut v) = async { None::<String> } => { v.push('?'); v }
        Ok(mut v) = async {
            rillo::task::yield_now().await;
            Ok::<String, ()>(String::from("second"))
        } => { v.push('.'); v }
    };
    seen.push(format!("disabled: {}", second));

    let fallback = rillo::select! {
        Some(ref mut v) = async { None::<u8> } => *v,
        else => 99,
    };
    seen.push(format!("else: {}", fallback));
    seen
}

fn main() {
    let runtime = rillo::runtime::Builder::new_current_thread().build().unwrap();
    for line in runtime.block_on(run()) {
        println!("{}", line);
    }
}
