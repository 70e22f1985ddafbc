#!/usr/bin/env python3
"""Every branch pattern of the shared corpus (/work/shared/corpus/patterns)
must go through the test runtime's `select!`, in each of its branch forms.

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

Usage: select_patterns.py [TARGET_DIR]; exits 77 (a skip for CTest) without
a nightly toolchain or without the corpus.
"""

import pathlib
import re
import sys
import tempfile

from compare_with_rustc import CORPUS, SKIP, build_runtime, run

OWN_ERRORS = re.compile(r"^error(\[E\d+\]|: const blocks cannot be used as patterns|: cannot find macro|: aborting due to)")


def main():
    if run(["rustc", "+nightly", "--version"]).returncode != 0 or not (CORPUS / "patterns").is_dir():
        print("no nightly rustc or no corpus: skipped")
        return SKIP
    patterns = []
    for path in sorted((CORPUS / "patterns").glob("*.txt")):
        patterns += [line for line in path.read_text().splitlines()
                     if line.strip() and not line.startswith("//") and not line.startswith("..=")]
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        target = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else scratch / "target"
        runtime, plugin = build_runtime(target)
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
