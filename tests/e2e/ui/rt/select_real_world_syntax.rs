//@ run
// `select!` as real code writes it: `biased;`, `, if` conditions, block
// handlers with and without a comma, expression handlers (a `match` among
// them) last without one, `else`, control flow out of handlers, a handler
// that uses what a future borrowed, and patterns of many shapes.

use std::cell::RefCell;
use std::future::{pending, ready};

#[derive(Debug)]
enum Event {
    Message { from: u32, text: String },
    Tick(u8),
    Quit,
}

struct Point {
    x: i32,
    y: i32,
}

const LIMIT: u8 = 9;

async fn later<T>(value: T) -> T {
    rillo::task::yield_now().await;
    value
}

fn made(log: &RefCell<Vec<&'static str>>, what: &'static str) -> std::future::Ready<&'static str> {
    log.borrow_mut().push(what);
    ready(what)
}

fn condition(log: &RefCell<Vec<&'static str>>, value: bool) -> bool {
    log.borrow_mut().push("condition");
    value
}

struct Session {
    sent: usize,
}

impl Session {
    async fn write(&mut self) -> usize {
        self.sent += 1;
        pending::<()>().await;
        self.sent
    }

    fn sent(&self) -> usize {
        self.sent
    }
}

async fn handlers(seen: &mut Vec<String>) -> Result<u32, String> {
    // Block handlers without commas, `biased;` first.
    let first = rillo::select! {
        biased;
        _ = pending::<()>() => { 0 }
        n = later(1u32) => { n + 1 }
        _ = later(()) => { 3 }
    };
    seen.push(format!("biased, blocks: {first}"));

    // Mixed handlers; a `match` handler last, without a comma.
    let event = rillo::select! {
        _ = pending::<u8>() => String::from("never"),
        Event::Quit = ready(Event::Tick(4)) => String::from("disabled"),
        event = later(Event::Message { from: 7, text: String::from("hi") }) => match event {
            Event::Message { from, text } => format!("{text} from {from}"),
            other => format!("{other:?}"),
        }
    };
    seen.push(format!("match handler: {event}"));

    // A false condition disables a branch whose future is ready at once; the
    // conditions are evaluated before the futures are made.
    let log = RefCell::new(Vec::new());
    let won = rillo::select! {
        what = made(&log, "first future"), if condition(&log, false) => what,
        what = made(&log, "second future"), if condition(&log, true) => { what }
        else => "else",
    };
    seen.push(format!("conditions: {won} after {:?}", log.borrow()));

    // Every branch disabled, by condition or by a non-matching output.
    let fallback = rillo::select! {
        Some(v) = ready(None::<u8>) => v,
        v = ready(1u8), if LIMIT < 3 => v,
        else => { LIMIT }
    };
    seen.push(format!("else: {fallback}"));

    // The futures are gone when the handler runs, so it may use what they
    // borrowed mutably.
    let mut session = Session { sent: 0 };
    let sent = rillo::select! {
        n = session.write() => n,
        _ = later(()) => session.sent(),
    };
    seen.push(format!("borrow ends: {sent}"));

    // `break`, `continue` and `?` reach the enclosing loop and function.
    let mut rounds = 0;
    let total = loop {
        rounds += 1;
        rillo::select! {
            n = later(rounds), if rounds < 3 => {
                if n == 1 {
                    continue;
                }
            }
            r = async { later(()).await; later(Ok::<u32, String>(rounds * 10)).await } => {
                break r?;
            }
        }
    };
    seen.push(format!("loop: {total} in {rounds}"));

    // And `return`.
    rillo::select! {
        e = ready(String::from("stop")), if total == 30 => return Err(e),
        x = ready(5u32) => Ok(x),
    }
}

async fn patterns() -> Vec<String> {
    let mut seen = Vec::new();
    let point = Point { x: 3, y: -1 };
    let shapes = rillo::select! {
        Point { x: 0, .. } = ready(Point { x: 1, y: 1 }) => String::from("origin"),
        Point { x, y: ref mut y @ ..=0 } = ready(point) => { *y -= 1; format!("point {x} {y}") }
    };
    seen.push(shapes);
    let literal = rillo::select! {
        -1 | 0 = ready(0i8) => "zero",
        _ = ready(()) => "unit",
    };
    seen.push(literal.to_string());
    let ranged = rillo::select! {
        size @ 10..=19 = ready(30u8) => size,
        small @ (0..3 | 9..=9) = later(LIMIT) => small,
    };
    seen.push(format!("range {ranged}"));
    let sliced = rillo::select! {
        [] = ready(&[1u8][..]) => String::from("empty"),
        [head, tail @ ..] = ready(&[1u8, 2, 3][..]) => format!("{head} {tail:?}"),
    };
    seen.push(sliced);
    let refs = rillo::select! {
        &(0..=5) = ready(&7) => 0,
        Some(LIMIT) = ready(Some(8u8)) => 1,
        &x = ready(&8) => x,
    };
    seen.push(format!("reference {refs}"));
    let nested = rillo::select! {
        Ok(Some(line)) = ready(Ok::<_, ()>(None::<&str>)) => line.to_string(),
        (Event::Tick(t), _) = ready((Event::Quit, 1u8)) => t.to_string(),
        (Event::Tick(t), _) | (Event::Quit, t)
            = later((Event::Tick(6), 0u8)) => if let 6 = t { String::from("tick 6") } else { t.to_string() },
    };
    seen.push(nested);
    let paths = rillo::select! {
        ::core::option::Option::Some(r#ref) = ready(Some(1u8)) => r#ref,
        (.., 5) = ready((1u8, 5u8)) => 0,
    };
    seen.push(format!("raw {paths}"));
    seen
}

async fn many(winner: usize) -> usize {
    let at = |i: usize| async move { if i == winner { Some(i) } else { None } };
    rillo::select! {
        Some(i) = at(0) => i, Some(i) = at(1) => i, Some(i) = at(2) => i, Some(i) = at(3) => i,
        Some(i) = at(4) => i, Some(i) = at(5) => i, Some(i) = at(6) => i, Some(i) = at(7) => i,
        Some(i) = at(8) => i, Some(i) = at(9) => i, Some(i) = at(10) => i, Some(i) = at(11) => i,
        Some(i) = at(12) => i, Some(i) = at(13) => i, Some(i) = at(14) => i, Some(i) = at(15) => i,
        Some(i) = at(16) => i, Some(i) = at(17) => i, Some(i) = at(18) => i, Some(i) = at(19) => i,
        Some(i) = at(20) => i, Some(i) = at(21) => i, Some(i) = at(22) => i, Some(i) = at(23) => i,
        Some(i) = at(24) => i, Some(i) = at(25) => i, Some(i) = at(26) => i, Some(i) = at(27) => i,
        Some(i) = at(28) => i, Some(i) = at(29) => i, Some(i) = at(30) => i, Some(i) = at(31) => i,
        Some(i) = at(32) => i, Some(i) = at(33) => i, Some(i) = at(34) => i, Some(i) = at(35) => i,
        Some(i) = at(36) => i, Some(i) = at(37) => i, Some(i) = at(38) => i, Some(i) = at(39) => i,
        Some(i) = at(40) => i, Some(i) = at(41) => i, Some(i) = at(42) => i, Some(i) = at(43) => i,
        Some(i) = at(44) => i, Some(i) = at(45) => i, Some(i) = at(46) => i, Some(i) = at(47) => i,
        Some(i) = at(48) => i, Some(i) = at(49) => i, Some(i) = at(50) => i, Some(i) = at(51) => i,
        Some(i) = at(52) => i, Some(i) = at(53) => i, Some(i) = at(54) => i, Some(i) = at(55) => i,
        Some(i) = at(56) => i, Some(i) = at(57) => i, Some(i) = at(58) => i, Some(i) = at(59) => i,
        Some(i) = at(60) => i, Some(i) = at(61) => i, Some(i) = at(62) => i, Some(i) = at(63) => i,
        else => 64,
    }
}

async fn run() -> Vec<String> {
    let mut seen = Vec::new();
    let result = handlers(&mut seen).await;
    seen.push(format!("return: {result:?}"));
    seen.extend(patterns().await);
    seen.push(format!("64 branches: {} {} {}", many(0).await, many(63).await, many(99).await));
    seen
}

fn main() {
    let runtime = rillo::runtime::Builder::new_current_thread().build().unwrap();
    for line in runtime.block_on(run()) {
        println!("{}", line);
    }
}
