#!/usr/bin/env python3
"""Signatures against rustc's parser.

1. signatures.rs (with support.rs) must compile with rustc as a library.
2. Random signatures from gen_signatures.py, and the same one or two token
   edits away (mutate_signatures.py), fixed seeds: every line that nightly
   rustc's parser accepts (-Zparse-crate-root-only) and that is a function
   must be accepted by signature_check. Lines only we accept are fine: rustc reports those on
   our output. Without a nightly toolchain this step is skipped.
"""
import argparse
import concurrent.futures
import os
import pathlib
import re
import subprocess
import sys

SEEDS = (1, 2, 3)
FUNCTION = re.compile(r'\s*((const|async|unsafe|extern(\s*"[^"]*")?)\s+)*fn\b')
CASES_PER_SEED = 300


def rustc_parses(rustc, path):
    run = subprocess.run([rustc, "+nightly", "-Zparse-crate-root-only", "--edition", "2021", str(path)],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return run.returncode == 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rustc", required=True)
    parser.add_argument("--check", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    source = pathlib.Path(args.source)
    work = pathlib.Path(args.work)
    work.mkdir(parents=True, exist_ok=True)

    crate = work / "signatures_lib.rs"
    crate.write_text((source / "support.rs").read_text() + (source / "signatures.rs").read_text())
    built = subprocess.run([args.rustc, "--edition", "2021", "--crate-type", "lib", "-A", "warnings",
                            "-o", str(work / "signatures_lib.rlib"), str(crate)], capture_output=True, text=True)
    if built.returncode != 0:
        print("signatures.rs does not compile:\n" + built.stderr)
        return 1

    nightly = subprocess.run(["rustup", "run", "nightly", "rustc", "--version"], capture_output=True)
    if nightly.returncode != 0:
        print("no nightly toolchain: random signatures skipped")
        return 0
    rustc = args.rustc
    failures = 0
    for seed in SEEDS:
        gen = subprocess.run([sys.executable, str(source / "gen_signatures.py"), str(seed), str(CASES_PER_SEED)],
                             capture_output=True, text=True, check=True)
        generated = work / f"generated_{seed}.txt"
        generated.write_text(gen.stdout)
        mutated = subprocess.run([sys.executable, str(source / "mutate_signatures.py"), str(seed), str(generated)],
                                 capture_output=True, text=True, check=True).stdout
        text = gen.stdout + mutated
        # An edit can turn the item into another kind of item (`impl f() {}`).
        lines = [line for line in text.splitlines() if FUNCTION.match(line)]
        cases = work / f"cases_{seed}.txt"
        cases.write_text("\n".join(lines) + "\n")
        ours = subprocess.run([args.check, str(cases)], capture_output=True, text=True, check=True).stdout.splitlines()
        paths = []
        for i, line in enumerate(lines):
            path = work / f"case_{seed}_{i}.rs"
            path.write_text(line + "\n")
            paths.append(path)
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
            theirs = list(pool.map(lambda p: rustc_parses(rustc, p), paths))
        for line, mine, accepted in zip(lines, ours, theirs):
            if accepted and mine != "OK":
                failures += 1
                print(f"refused what rustc accepts: {line}\n  {mine}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
