#!/usr/bin/env python3
"""Golden-file runner for rillo-expand.

Every tests/data/<area>/NAME.rs is run as `rillo-expand --tokens ARGS NAME.rs`
(from inside <area>/), where ARGS are the words after `// rillo-expand:` on the
file's first line (shell quoting; none without that line). The output must
equal NAME.out; when the run exits non-zero or writes to standard error,
NAME.err must hold `exit: STATUS` and then the standard error text.

With RILLO_BLESS=1 in the environment the expectations are rewritten from the
actual runs instead (and a NAME.err no longer needed is removed).

Usage: run_golden.py --expand PATH_TO_RILLO_EXPAND DATA_DIR
"""
import argparse
import difflib
import os
import shlex
import subprocess
import sys

HEADER = "// rillo-expand:"


def header_args(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        first = f.readline().rstrip("\n")
    return shlex.split(first[len(HEADER):]) if first.startswith(HEADER) else []


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return f.read()
    except FileNotFoundError:
        return None


def write(path, text):
    if text is None:
        if os.path.exists(path):
            os.remove(path)
        return
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def diff(expected, actual, name):
    lines = difflib.unified_diff((expected or "").splitlines(True), (actual or "").splitlines(True),
                                 f"{name} (expected)", f"{name} (actual)")
    return "".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--expand", required=True)
    parser.add_argument("data")
    args = parser.parse_args()
    args.expand = os.path.abspath(args.expand)
    bless = os.environ.get("RILLO_BLESS") == "1"
    cases = failures = 0
    for area in sorted(os.listdir(args.data)):
        directory = os.path.join(args.data, area)
        if not os.path.isdir(directory):
            continue
        for name in sorted(os.listdir(directory)):
            if not name.endswith(".rs"):
                continue
            cases += 1
            source = os.path.join(directory, name)
            stem = source[:-3]
            run = subprocess.run([args.expand, "--tokens", *header_args(source), name], cwd=directory,
                                 capture_output=True)
            out = run.stdout.decode("utf-8", "replace")
            err = run.stderr.decode("utf-8", "replace")
            err_text = f"exit: {run.returncode}\n{err}" if run.returncode != 0 or err else None
            if bless:
                write(stem + ".out", out)
                write(stem + ".err", err_text)
                continue
            problems = ""
            expected_out = read(stem + ".out")
            if expected_out is None:
                problems += f"{area}/{name}: no {os.path.basename(stem)}.out (RILLO_BLESS=1 writes it)\n"
            elif expected_out != out:
                problems += diff(expected_out, out, f"{area}/{os.path.basename(stem)}.out")
            expected_err = read(stem + ".err")
            if expected_err != err_text:
                problems += diff(expected_err, err_text, f"{area}/{os.path.basename(stem)}.err")
            if problems:
                failures += 1
                print(problems)
    verb = "blessed" if bless else "passed"
    print(f"{cases - failures} of {cases} golden cases {verb}")
    return 1 if failures else 0


sys.exit(main())
