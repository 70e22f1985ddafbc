#!/usr/bin/env python3
"""rillo-expand as a user installs it with cargo: `cargo install --offline
--path tools/rillo-expand` into ROOT, then the installed binary through the
command-line checks (cli_test.py) and the golden files.

Usage: install_test.py --cargo CARGO ROOT
"""
import argparse
import os
import pathlib
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
REPO = HERE.parents[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cargo", required=True)
    parser.add_argument("root")
    args = parser.parse_args()
    root = pathlib.Path(args.root)
    # cargo install builds in a target directory of its own; keep it for the next run.
    env = dict(os.environ, CARGO_TARGET_DIR=str(root / "target"))
    out = subprocess.run([args.cargo, "install", "--offline", "--force", "--path", str(HERE), "--root", str(root)],
                         env=env, capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit("cargo install failed:\n" + out.stderr)
    tool = root / "bin" / "rillo-expand"
    # Only the golden test of the CMake build rewrites expectations.
    check_env = {k: v for k, v in os.environ.items() if k != "RILLO_BLESS"}
    failed = False
    for check in ([sys.executable, str(HERE / "cli_test.py"), str(tool)],
                  [sys.executable, str(REPO / "tests" / "data" / "run_golden.py"), "--expand", str(tool),
                   str(REPO / "tests" / "data")]):
        result = subprocess.run(check, env=check_env, capture_output=True, text=True)
        print(result.stdout + result.stderr, end="")
        failed |= result.returncode != 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
