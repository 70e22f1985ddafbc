#!/usr/bin/env python3
"""Writes seed inputs for the fuzz targets into OUT/<target>/.

Sources: the project's own Rust sources (the golden inputs, every *.rs under
tests/data; the lexer's cases, tests/lexer_diff/cases; the signatures of
tests/syntax; the inputs of tests/e2e/expand and the UI cases of tests/e2e/ui)
and, when it is there, the real-world corpus (the shared folder beside the
repository, or RILLO_SHARED): annotated functions split at their index lines,
and select! patterns one a line. Without the corpus the seeds are the
project's own, and a line says so; with RILLO_REQUIRE_CORPUS set (CI) a
missing corpus is an error.

- lexer:   each source text as it stands;
- macros:  attribute arguments, a NUL byte, then the item without the
           invoking attribute (a pattern or a golden file has no arguments;
           a source of the project's other folders that has a
           #[rillo::main] or #[rillo::test] is taken whole, less the first
           such attribute, with its arguments);
           also each expression of tests/data/syntax/expression_extents.txt
           and a set of literals as option values;
- trees:   the committed seeds under fuzz/seeds/trees only (bytes that steer
           the tree builder, not source text).
"""
import hashlib
import os
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def shared_dir():
    """The shared folder (RILLO_SHARED, else `shared` beside the checkout), or
    None when it holds no corpus."""
    shared = Path(os.environ.get("RILLO_SHARED") or ROOT.parent / "shared")
    if (shared / "corpus" / "index").is_dir() and (shared / "corpus" / "patterns").is_dir():
        return shared
    how = "put the shared folder beside the checkout or set RILLO_SHARED to it"
    if os.environ.get("RILLO_REQUIRE_CORPUS", "") not in ("", "0"):
        sys.exit(f"make_seeds: RILLO_REQUIRE_CORPUS is set and there is no corpus at {shared / 'corpus'}: {how}")
    print(f"make_seeds: no corpus at {shared / 'corpus'}, seeding from the project's own inputs only ({how} "
          "for the corpus's too)")
    return None


def write(out, target, data):
    folder = out / target
    folder.mkdir(parents=True, exist_ok=True)
    name = hashlib.sha1(data).hexdigest()
    (folder / name).write_bytes(data)


ATTRIBUTE = re.compile(r"#\[\s*rillo\s*::\s*(main|test)\s*")


def split_attribute(item):
    """(args, item without the invoking attribute), or None when it has none."""
    m = ATTRIBUTE.search(item)
    if not m:
        return None
    i = m.end()
    args = ""
    if i < len(item) and item[i] == "(":
        depth, j = 0, i
        while j < len(item):
            depth += {"(": 1, ")": -1}.get(item[j], 0)
            if depth == 0:
                break
            j += 1
        args = item[i + 1:j]
        i = j + 1
    while i < len(item) and item[i].isspace():
        i += 1
    if i >= len(item) or item[i] != "]":
        return None
    return args, item[:m.start()] + item[i + 1:]


def corpus_items(shared):
    index = shared / "corpus" / "index"
    for tsv in sorted(index.glob("*.tsv")):
        for line in tsv.read_text(encoding="utf-8").splitlines():
            if line.startswith("#") or not line.strip():
                continue
            file, first, last = line.split("\t")[:3]
            lines = (shared / "corpus" / file).read_text(encoding="utf-8").splitlines()
            yield "\n".join(lines[int(first) - 1:int(last)]) + "\n"


# Option values the corpus seldom has: every kind of literal, in and out of range.
LITERALS = [
    '"current_thread"', '"multi_thread"', 'r"multi_thread"', 'r#"current_thread"#', 'b"x"', 'c"x"',
    "'x'", "b'x'", '"\\u{48}ello"', '"a\\\nb"', "0", "1", "4usize", "4_u32", "0x10", "0o17", "0b101",
    "1_000", "18446744073709551615", "18446744073709551616", "1e3", "1.5", "-1", "true", "false",
    '"::rillo"', '"a::b::c"', '"r#crate"', '""',
]
OPTIONS = ["flavor", "worker_threads", "start_paused", "crate", "core_threads", "unhandled_panic"]


def option_seeds(out):
    item = b"\0async fn main() {}\n"
    for option in OPTIONS:
        for literal in LITERALS:
            write(out, "macros", f"{option} = {literal}".encode() + item)
    extents = ROOT / "tests" / "data" / "syntax" / "expression_extents.txt"
    for line in extents.read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.startswith("#"):
            write(out, "lexer", line.encode())
            write(out, "macros", f"worker_threads = {line}, flavor = \"multi_thread\"".encode() + item)


# The project's own Rust sources besides the golden inputs: what the lexer and
# the macros are checked on elsewhere.
OWN_SOURCES = ["tests/lexer_diff/cases", "tests/syntax", "tests/e2e/expand", "tests/e2e/ui"]


def own_seeds(out):
    for golden in sorted((ROOT / "tests" / "data").rglob("*.rs")):
        text = golden.read_bytes()
        write(out, "lexer", text)
        write(out, "macros", b"\0" + text)
    for folder in OWN_SOURCES:
        for source in sorted((ROOT / folder).rglob("*.rs")):
            text = source.read_bytes()
            write(out, "lexer", text)
            split = split_attribute(text.decode("utf-8", "replace"))
            if split:
                args, rest = split
                write(out, "macros", args.encode() + b"\0" + rest.encode())


def corpus_seeds(out, shared):
    for item in corpus_items(shared):
        write(out, "lexer", item.encode())
        split = split_attribute(item)
        if split:
            args, rest = split
            write(out, "macros", args.encode() + b"\0" + rest.encode())
    for patterns in sorted((shared / "corpus" / "patterns").glob("*.txt")):
        for line in patterns.read_text(encoding="utf-8").splitlines()[1:]:
            if line.strip():
                write(out, "lexer", line.encode())
                write(out, "macros", b"\0" + line.encode())


def main():
    out = Path(sys.argv[1])
    option_seeds(out)
    own_seeds(out)
    shared = shared_dir()
    if shared is not None:
        corpus_seeds(out, shared)


if __name__ == "__main__":
    main()
