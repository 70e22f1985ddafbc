#!/usr/bin/env python3
"""Every branch pattern of the shared corpus (CORPUS/patterns) must go through the test runtime's `select!`, in each of its branch forms.

One function per pattern, with the pattern in a branch with a block handler,
one with a condition and an expression handler, and an `else`, goes through
rustc's expansion (nightly `-Zunpretty=expanded`; nothing is type-checked, so
the corpus's undefined names do not matter). Errors with an error code (names
not found, alternatives binding different names, feature gates) belong to the
patterns themselves, and so do "const blocks cannot be used as patterns",
which rustc says of the corpus's `const { .. }` lines, and a macro that is
not found; any other error is a failure of `select!` or of the pattern
cleaning.

A pattern that starts with `..=` is left out: no `pat` fragment of a
`macro_rules!` macro can start with that token, so no `select!` written as
one takes it (written `(..=10)`, it does).

Usage: select_patterns.py --corpus CORPUS [--target-dir DIR]; fails without
a nightly toolchain or without the corpus.
"""

import argparse
import pathlib
import re
import sys
import tempfile

from compare_with_rustc import build_runtime, corpus_dir, need_nightly, run

OWN_ERRORS = re.compile(r"^error(\[E\d+\]|: const blocks cannot be used as patterns|: cannot find macro|: aborting due to)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--corpus", required=True)
    parser.add_argument("--target-dir")
    args = parser.parse_args()
    corpus = corpus_dir(args.corpus, "patterns")
    need_nightly()
    patterns = []
    for path in sorted((corpus / "patterns").glob("*.txt")):
        patterns += [line for line in path.read_text().splitlines()
                     if line.strip() and not line.startswith("//") and not line.startswith("..=")]
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        runtime, plugin = build_runtime(pathlib.Path(args.target_dir) if args.target_dir else scratch / "target")
        source = scratch / "patterns.rs"
        source.write_text("".join(
            f"async fn p{i}() {{\n    rillo::select! {{\n        {p} = f() => {{}}\n"
            f"        {p} = f(), if true => (),\n        else => {{}}\n    }}\n}}\n"
            for i, p in enumerate(patterns)))
        out = run(["rustc", "+nightly", "--edition", "2021", "--crate-type", "lib", "-Zunpretty=expanded",
                   "--extern", "rillo=" + runtime, "--extern", "rillo_macros=" + plugin,
                   "-L", "dependency=" + str(pathlib.Path(plugin).parent), str(source)])
        failed = [line for line in out.stderr.splitlines() if line.startswith("error") and not OWN_ERRORS.match(line)]
        expanded = out.stdout.count("__select_util")
        if not patterns:
            failed.append("no patterns")
        for line in failed:
            print(line)
        # Each function's expansion names the helper module several times.
        if not failed and expanded < 2 * len(patterns):
            failed.append("missing expansion")
            print(f"only {expanded} uses of the output module for {len(patterns)} patterns")
        print(f"{len(patterns)} patterns, {len(failed)} failures")
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
