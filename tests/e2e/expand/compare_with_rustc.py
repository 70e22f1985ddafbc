#!/usr/bin/env python3
"""rillo-expand's whole-file mode must expand as rustc expands with the plug-in.

For each input here, two programs go through rustc's own expansion
(`rustc +nightly -Zunpretty=expanded`, which expands every macro left,
`#[test]`, `pin!` and `compile_error!` among them):
  A. the input itself, with the real plug-in loaded by rustc;
  B. what `rillo-expand INPUT` printed for the input.
The two expansions are then read by `rillo-expand --tokens` and compared token
by token (spans aside, and the positions a test's descriptor records). Once
without `--test` and once with it.

Usage: compare_with_rustc.py RILLO_EXPAND [TARGET_DIR]
(TARGET_DIR keeps nightly's build of the plug-in between runs.)
Exits 77 (a skip for CTest) without a nightly toolchain.
"""

import json
import os
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
E2E = HERE.parent
SKIP = 77
POSITION_FIELDS = {"ident " + name for name in ("source_file", "start_line", "start_col", "end_line", "end_col")}


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def build_runtime(target):
    """The plug-in and the runtime, built by nightly (rustc loads only a
    plug-in built by its own version)."""
    out = run(["cargo", "+nightly", "build", "--offline", "--quiet", "--message-format=json", "-p", "rillo",
               "--features", "rt-multi-thread", "--manifest-path", str(E2E / "Cargo.toml"),
               "--target-dir", str(target)])
    if out.returncode != 0:
        sys.exit("building rillo failed:\n" + out.stderr)
    runtime = plugin = None
    for line in out.stdout.splitlines():
        message = json.loads(line)
        if message.get("reason") != "compiler-artifact":
            continue
        for name in message.get("filenames", []):
            if message["target"]["name"] == "rillo" and name.endswith(".rmeta") and "/deps/" in name:
                runtime = name[: -len(".rmeta")] + ".rlib"
            if message["target"]["name"] == "rillo_macros" and name.endswith(".so"):
                plugin = name
    return runtime, plugin


def expanded(source, externs, test):
    args = ["rustc", "+nightly", "--edition", "2021", "--crate-type", "bin", "-Zunpretty=expanded"] + externs
    if test:
        args.append("--test")
    # A compile error of ours is part of the expansion: rustc still prints it.
    return run(args + [str(source)]).stdout


def tokens(rillo_expand, text, scratch):
    path = scratch / "tokens.rs"
    path.write_text(text)
    out = run([rillo_expand, "--tokens", str(path)])
    if out.returncode != 0:
        sys.exit("rillo-expand --tokens failed:\n" + out.stderr)
    # Every line ends with the span; drop it. A test's descriptor records
    # where the test is written, which differs between the two files.
    lines = [line.rsplit(" ", 1)[0] for line in out.stdout.splitlines()]
    for i, line in enumerate(lines):
        if line.strip() in POSITION_FIELDS and i + 2 < len(lines):
            lines[i + 2] = "<position>"
    return lines


def main():
    rillo_expand = sys.argv[1]
    if run(["rustc", "+nightly", "--version"]).returncode != 0:
        print("no nightly rustc: skipped")
        return SKIP
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        target = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else scratch / "target"
        runtime, plugin = build_runtime(target)
        externs = ["--extern", "rillo=" + runtime, "--extern", "rillo_macros=" + plugin,
                   "-L", "dependency=" + os.path.dirname(plugin)]
        failures = 0
        for case in sorted(HERE.glob("*.rs")):
            ours = run([rillo_expand, str(case)])
            ours_file = scratch / case.name
            ours_file.write_text(ours.stdout)
            for test in (False, True):
                a = tokens(rillo_expand, expanded(case, externs, test), scratch)
                b = tokens(rillo_expand, expanded(ours_file, externs, test), scratch)
                mode = "--test" if test else "bin"
                if not a or a != b:
                    failures += 1
                    first = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
                    print(f"{case.name} ({mode}): differs at token {first} of {len(a)} / {len(b)}")
                    print("  rustc:       ", a[max(0, first - 3):first + 3])
                    print("  rillo-expand:", b[max(0, first - 3):first + 3])
                else:
                    print(f"{case.name} ({mode}): {len(a)} tokens, the same")
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
