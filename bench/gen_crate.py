#!/usr/bin/env python3
"""Writes a cargo workspace with a crate of N async test functions under
`#[rillo::test]`, shaped like the annotated functions of real projects (about
a quarter return a Result; doc comments, `#[ignore]`, `#[should_panic]` and
`#[cfg]` above or below the attribute; bodies of a few to a few hundred
tokens, median near 250), and a stand-in `rillo` runtime whose `test`
attribute comes from the proc-macro crate under measurement.

    gen_crate.py --functions 2000 --macros plugin --out DIR
    gen_crate.py --large-body 2500000 --macros plugin --out DIR
"""
import argparse
import pathlib
import random

BENCH = pathlib.Path(__file__).resolve().parent
REPO = BENCH.parent
MACRO_CRATES = {
    "plugin": ("rillo-macros", REPO),
    "baseline": ("rillo-bench-baseline", BENCH / "baseline"),
}

PRELUDE = """\
#![allow(dead_code, unused_variables, unused_mut, clippy::all)]

pub async fn fetch(i: u64) -> u64 {
    i
}

pub async fn fetch_ok(i: u64) -> Result<u64, std::io::Error> {
    Ok(i)
}

pub struct Response {
    pub status: u16,
    pub body: String,
}

pub struct Client {
    base: String,
}

impl Client {
    pub fn new(base: &str) -> Client {
        Client { base: base.to_string() }
    }

    pub async fn get(&self, path: &str) -> Response {
        Response { status: 200, body: format!("{}{}", self.base, path) }
    }
}

#[cfg(test)]
mod tests {
    use super::*;
"""

# Statement templates: each stands alone (declares what it uses); {k} is
# the statement's index, {n} the function's.
STATEMENTS = [
    "let v{k} = fetch({k}).await;\n        assert_eq!(v{k}, {k});",
    'let v{k} = fetch({k}).await;\n        assert_eq!(v{k}, {k}, "value {{}} of t{n}", v{k});',
    "let items{k}: Vec<u64> = (0..{k}u64).map(|x| x * 2).filter(|x| x % 3 == 0).collect();",
    'let v{k} = fetch({k}).await;\n        if v{k} > 10 {{\n            println!("large: {{}}", v{k});\n'
    "        }} else {{\n            let _ = v{k} + 1;\n        }}",
    'let text{k} = format!("{{}}-{{}}", "t{n}", fetch({k}).await);\n        assert!(!text{k}.is_empty());',
    '// The server answers every path.\n        let client{k} = Client::new(&format!("http://127.0.0.1:{{}}", 8000 + {k}));\n'
    '        let resp{k} = client{k}.get("/health").await;\n        assert_eq!(resp{k}.status, 200);\n'
    "        assert!(resp{k}.body.ends_with(\"/health\"));",
    "match fetch({k}).await {{\n            0 => {{}}\n            n if n % 2 == 0 => println!(\"even {{}}\", n),\n"
    "            _ => {{}}\n        }}",
    "let mut total{k} = 0u64;\n        for i in 0..{k} {{\n            total{k} += fetch(i).await;\n        }}\n"
    "        assert_eq!(total{k}, {k} * ({k} - 1) / 2);",
    'let (tx{k}, rx{k}) = std::sync::mpsc::channel::<u64>();\n        tx{k}.send({k}).expect("send");\n'
    '        assert_eq!(rx{k}.recv().unwrap(), {k});',
]
RESULT_STATEMENT = "let r{k} = fetch_ok({k}).await?;\n        assert_eq!(r{k}, {k});"
RESULT_TYPES = [
    "Result<(), Box<dyn std::error::Error>>",
    "std::io::Result<()>",
    "Result<(), std::io::Error>",
]


def function(rng, n):
    lines = []
    below = []
    if rng.random() < 0.08:
        lines.append("    /// Checks that the service answers request %d." % n)
        if rng.random() < 0.5:
            lines.append("    ///\n    /// The answer arrives before the timeout.")
    if rng.random() < 0.10:
        lines.append(rng.choice(["    #[cfg(unix)]", "    #[cfg(not(miri))]", "    #[cfg(target_pointer_width = \"64\")]"]))
    ignore = rng.random() < 0.023
    should_panic = not ignore and rng.random() < 0.01
    extra = []
    if ignore:
        extra.append(rng.choice(["    #[ignore]", '    #[ignore = "needs a live server"]']))
    if should_panic:
        extra.append('    #[should_panic(expected = "boom")]')
    if rng.random() < 0.5:
        lines += extra
    else:
        below += extra
    lines.append("    #[rillo::test]")
    lines += below
    returns = rng.random() < 0.24 and not should_panic  # a should_panic test returns ()
    signature = "    async fn t%d()" % n
    if returns:
        signature += " -> " + rng.choice(RESULT_TYPES)
    lines.append(signature + " {")
    # Statement count: log-normal, median 6 (about 250 tokens), long tail.
    count = max(1, min(200, int(rng.lognormvariate(1.85, 0.75))))
    body = []
    for k in range(count):
        template = RESULT_STATEMENT if returns and rng.random() < 0.3 else rng.choice(STATEMENTS)
        body.append("        " + template.format(k=k + 1, n=n))
    if should_panic:
        body.append('        panic!("boom");')
    if returns:
        body.append("        Ok(())")
    lines += body
    lines.append("    }")
    return "\n".join(lines) + "\n"


def source(functions, seed=1):
    rng = random.Random(seed)
    parts = [PRELUDE]
    for n in range(functions):
        parts.append("\n" + function(rng, n))
    parts.append("}\n")
    return "".join(parts)


def large_body(statements):
    """One test function whose body holds `statements` top-level statements
    of two tokens each (`1;`), a hundred to a line."""
    line = "        " + "1; " * 100 + "\n"
    lines = [line] * (statements // 100)
    if statements % 100:
        lines.append("        " + "1; " * (statements % 100) + "\n")
    return PRELUDE + "\n    #[rillo::test]\n    async fn large_body() {\n" + "".join(lines) + "    }\n}\n"


def write(out, functions, macros, statements=None):
    """The workspace; with `statements`, its suite is one large_body()
    function instead of `functions` corpus-shaped ones."""
    out = pathlib.Path(out)
    package, path = MACRO_CRATES[macros]
    files = {
        "Cargo.toml": '[workspace]\nmembers = ["rillo", "suite"]\nresolver = "2"\n',
        "rillo/Cargo.toml": (
            '[package]\nname = "rillo"\nversion = "0.0.0"\nedition = "2021"\npublish = false\n\n'
            '[lib]\npath = "%s"\n\n[dependencies]\nmacros = { package = "%s", path = "%s" }\n'
            % (BENCH / "runtime" / "lib.rs", package, path)
        ),
        "suite/Cargo.toml": (
            '[package]\nname = "suite"\nversion = "0.0.0"\nedition = "2021"\npublish = false\n\n'
            '[dependencies]\nrillo = { path = "../rillo" }\n'
        ),
        "suite/src/lib.rs": source(functions) if statements is None else large_body(statements),
    }
    for name, text in files.items():
        target = out / name
        target.parent.mkdir(parents=True, exist_ok=True)
        if not target.exists() or target.read_text() != text:
            target.write_text(text)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--functions", type=int, default=0)
    parser.add_argument("--large-body", type=int, help="one function of this many statements instead")
    parser.add_argument("--macros", choices=sorted(MACRO_CRATES), required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    write(args.out, args.functions, args.macros, args.large_body)


if __name__ == "__main__":
    main()
