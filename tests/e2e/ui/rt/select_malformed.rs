// Input that `select!` cannot take is reported once, naming what is left.

async fn missing_arrow() -> u8 {
    rillo::select! {
        v = async { 1u8 } => v,
        w = async { 2u8 } w,
    }
}

async fn else_not_last() -> u8 {
    rillo::select! {
        else => 0,
        v = async { 1u8 } => v,
    }
}

async fn too_many() -> u8 {
    let f = || async { None::<u8> };
    rillo::select! {
        Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v,
        Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v,
        Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v,
        Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v,
        Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v,
        Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v,
        Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v,
        Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v,
        Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v,
        Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v,
        Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v,
        Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v,
        Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v, Some(v) = f() => v,
        else => 0,
    }
}

fn main() {}
