#!/usr/bin/env python3
"""rillo-expand over the whole corpus without rustc, for the sanitizer build
(where the rustc comparison, which runs the same tool, is not repeated):
every file of CORPUS/entry and CORPUS/entry-doctest through the whole-file
mode, and its output back through `--tokens`. A file may carry a compile
error (exit status 1, the few items whose options are wrong on purpose); any
other failure, a sanitizer's report among them, fails the check.

Usage: expand_corpus.py RILLO_EXPAND --corpus CORPUS
"""
import argparse
import concurrent.futures
import pathlib
import subprocess
import sys
import tempfile

from compare_with_rustc import corpus_dir, default_jobs


def check(rillo_expand, source, scratch):
    ours = subprocess.run([rillo_expand, str(source)], capture_output=True, text=True)
    if ours.returncode not in (0, 1) or not ours.stdout:
        return f"{source}: exit status {ours.returncode}\n{ours.stderr[-2000:]}"
    expanded = scratch / (source.parent.name + "_" + source.name)
    expanded.write_text(ours.stdout)
    dump = subprocess.run([rillo_expand, "--tokens", str(expanded)], capture_output=True, text=True)
    if dump.returncode not in (0, 1) or not dump.stdout:
        return f"{source}, expanded, --tokens: exit status {dump.returncode}\n{dump.stderr[-2000:]}"
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("rillo_expand")
    parser.add_argument("--corpus", required=True)
    args = parser.parse_args()
    corpus = corpus_dir(args.corpus, "entry")
    files = sorted(corpus.glob("entry/*.rs")) + sorted(corpus.glob("entry-doctest/*.rs"))
    with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(default_jobs()) as pool:
        failures = [f for f in pool.map(lambda f: check(args.rillo_expand, f, pathlib.Path(scratch)), files) if f]
    print("\n".join(failures) or f"{len(files)} corpus files expanded and read back")
    return 1 if failures or not files else 0


if __name__ == "__main__":
    sys.exit(main())
