#!/usr/bin/env python3
"""rillo-expand over every golden file under valgrind's memcheck.

Each tests/data/<area>/NAME.rs runs as the golden runner runs it (the words
of its `// rillo-expand:` header, from inside <area>/), under memcheck with
full leak checking. Any invalid access, use of uninitialised memory, or a
definite or indirect leak fails the test; the tool's own exit status (1 for
a compile error, 2 for bad usage) does not.

Usage: run_memcheck.py --valgrind VALGRIND --expand RILLO_EXPAND DATA_DIR
"""
import argparse
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HEADER = "// rillo-expand:"

VALGRIND_FAILED = 99


def header_args(path):
    """The tool's arguments from the file's header, as run_golden.py reads them."""
    with open(path, encoding="utf-8", errors="replace") as f:
        first = f.readline().rstrip("\n")
    return shlex.split(first[len(HEADER):]) if first.startswith(HEADER) else []


def cases(data):
    for area in sorted(os.listdir(data)):
        directory = os.path.join(data, area)
        if os.path.isdir(directory):
            for name in sorted(os.listdir(directory)):
                if name.endswith(".rs"):
                    yield directory, name


def check(valgrind, expand, directory, name):
    command = [valgrind, "--quiet", "--error-exitcode=%d" % VALGRIND_FAILED, "--leak-check=full",
               "--errors-for-leak-kinds=definite,indirect", "--show-leak-kinds=definite,indirect",
               expand, "--tokens", *header_args(os.path.join(directory, name)), name]
    run = subprocess.run(command, cwd=directory, capture_output=True)
    if run.returncode == VALGRIND_FAILED:
        return f"{os.path.basename(directory)}/{name}:\n{run.stderr.decode('utf-8', 'replace')}"
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--valgrind", required=True)
    parser.add_argument("--expand", required=True)
    parser.add_argument("data")
    args = parser.parse_args()
    expand = os.path.abspath(args.expand)
    todo = list(cases(args.data))
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        results = list(pool.map(lambda c: check(args.valgrind, expand, *c), todo))
    failures = [r for r in results if r]
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"memcheck: {len(todo) - len(failures)} of {len(todo)} golden files clean")
    return 1 if failures or not todo else 0


if __name__ == "__main__":
    sys.exit(main())
