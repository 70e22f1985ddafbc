//@ run
// Eight branches, the most a u8 mask holds: the first seven outputs do not
// match their patterns and are disabled one by one, the eighth wins. Then all
// eight are disabled and `else` runs.

async fn pick(last: Option<u8>) -> u8 {
    rillo::select! {
        Some(ref v) = async { None::<u8> } => *v,
        Some(ref v) = async { None::<u8> } => *v,
        Some(ref v) = async { None::<u8> } => *v,
        Some(ref v) = async { None::<u8> } => *v,
        Some(ref v) = async { None::<u8> } => *v,
        Some(ref v) = async { None::<u8> } => *v,
        Some(ref v) = async { None::<u8> } => *v,
        Some(mut v) = async { rillo::task::yield_now().await; last } => { v += 1; v }
        else => 0,
    }
}

fn main() {
    let runtime = rillo::runtime::Builder::new_current_thread().build().unwrap();
    println!("{}", runtime.block_on(pick(Some(7))));
    println!("{}", runtime.block_on(pick(None)));
}
