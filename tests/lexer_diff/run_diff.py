#!/usr/bin/env python3
"""Lexes .rs files with rillo's lexer (lexer_dump) and with rustc (the dump.rs
proc macro) and compares the two token dumps.

Each file is wrapped as `dump::dump!{` NEWLINE text NEWLINE `}` and compiled as
a library; the macro writes what rustc handed it. A file that rustc refuses
must be refused by the lexer too, at the line and column of rustc's first
error. Usage:
  run_diff.py --rustc RUSTC --dump LEXER_DUMP --work DIR PATH...
where each PATH is a .rs file or a directory searched recursively.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile


def sources(paths):
    for path in paths:
        if os.path.isdir(path):
            for root, _, files in sorted(os.walk(path)):
                for name in sorted(files):
                    if name.endswith(".rs"):
                        yield os.path.join(root, name)
        else:
            yield path


def rustc_dump(args, macro, path):
    with open(path, "rb") as f:
        text = f.read()
    # rustc drops a byte order mark only at the start of a file.
    if text.startswith(b"\xef\xbb\xbf"):
        text = text[3:]
    with tempfile.TemporaryDirectory(dir=args.work) as tmp:
        wrapper = os.path.join(tmp, "case.rs")
        with open(wrapper, "wb") as f:
            f.write(b"dump::dump!{\n" + text + b"\n}\n")
        out = os.path.join(tmp, "dump.txt")
        env = dict(os.environ, LEXER_DIFF_OUT=out)
        run = subprocess.run(
            [args.rustc, "--edition", "2021", "--crate-type", "lib", "--extern", f"dump={macro}",
             "-o", os.path.join(tmp, "case.rlib"), wrapper],
            capture_output=True, env=env)
        if run.returncode != 0:
            stderr = run.stderr.decode("utf-8", "replace")
            found = re.search(r"^error.*?\n\s*--> [^\n]*?:(\d+):(\d+)", stderr, re.M | re.S)
            where = f"{int(found.group(1)) - 1}:{found.group(2)}" if found else "?"
            first = stderr.splitlines()[0] if stderr else ""
            return None, where, first
        with open(out, encoding="utf-8") as f:
            return f.read(), None, None


def check(args, macro, path):
    expected, error_at, error_text = rustc_dump(args, macro, path)
    run = subprocess.run([args.dump, path], capture_output=True)
    actual = run.stdout.decode("utf-8", "replace")
    if expected is None:
        if run.returncode != 1:
            return f"{path}: rustc refuses it ({error_text} at {error_at}), the lexer accepts it"
        found = re.match(r"error (.*) (\d+:\d+)-\d+:\d+$", actual.strip())
        # The wrapper's braces take part in delimiter errors, so rustc's
        # position means nothing there.
        if not found or ("delimiter" not in error_text and found.group(2) != error_at):
            return f"{path}: rustc: {error_text} at {error_at}; lexer: {actual.strip()}"
        return None
    if run.returncode != 0:
        return f"{path}: rustc accepts it, the lexer says {actual.strip()}"
    if actual != expected:
        exp, act = expected.splitlines(), actual.splitlines()
        for i, (e, a) in enumerate(zip(exp, act)):
            if e != a:
                return f"{path}: dump line {i + 1}: rustc `{e}`, lexer `{a}`"
        return f"{path}: rustc gives {len(exp)} lines, the lexer {len(act)}"
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rustc", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("paths", nargs="+")
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    macro = os.path.join(args.work, "libdump.so")
    here = os.path.dirname(os.path.abspath(__file__))
    subprocess.run([args.rustc, "--edition", "2021", "--crate-type", "proc-macro", "-o", macro,
                    os.path.join(here, "dump.rs")], check=True)
    files = list(sources(args.paths))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        failures = [f for f in pool.map(lambda p: check(args, macro, p), files) if f]
    for failure in failures:
        print(failure)
    print(f"{len(files) - len(failures)} of {len(files)} files lex as rustc lexes them")
    return 1 if failures else 0


sys.exit(main())
