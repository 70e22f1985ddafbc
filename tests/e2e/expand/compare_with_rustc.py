#!/usr/bin/env python3
"""rillo-expand's whole-file mode must expand as rustc expands with the plug-in.

For each input here, and each file of the shared corpus of annotated
functions (/work/shared/corpus/entry*, when present), two programs go through rustc's own expansion
(`rustc +nightly -Zunpretty=expanded`, which expands every macro left,
`#[test]`, `pin!` and `compile_error!` among them):
  A. the input itself, with the real plug-in loaded by rustc;
  B. what `rillo-expand INPUT` printed for the input.
The two expansions are then read by `rillo-expand --tokens` and compared token
by token. Spans aside, what differs between two files is ignored too: the
positions that a test's descriptor or a `file!()`/`line!()` pair records, and
the whitespace inside string literals (`stringify!` spaces out tokens that
came from a plug-in). The inputs here run as a program and with `--test`, the
corpus with `--test` (most items are tests). A corpus file on which rustc
stops for both, in a macro that is not ours, is reported and skipped.

Usage: compare_with_rustc.py RILLO_EXPAND [TARGET_DIR]
(TARGET_DIR keeps nightly's build of the plug-in between runs.)
Exits 77 (a skip for CTest) without a nightly toolchain.
"""

import json
import re
import os
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
CORPUS = pathlib.Path("/work/shared/corpus")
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


def expanded(source, externs, test, edition, crate_type, stopped=None):
    args = ["rustc", "+nightly", "--edition", edition, "--crate-type", crate_type, "-Zunpretty=expanded"] + externs
    if test:
        args.append("--test")
    # Errors (ours, or names the corpus takes from other crates) do not stop
    # rustc from printing the expansion.
    out = run(args + [str(source)])
    if not out.stdout and stopped is not None:
        stopped.append(next((line for line in out.stderr.splitlines() if line.startswith("error")), "?"))
    return out.stdout


def wrapped_corpus(folder, scratch):
    """Each corpus file with each of its items (by the index) in a module of
    its own, so that items of the same name do not collide."""
    items = {}
    for index in sorted((CORPUS / "index").glob("*.tsv")):
        for row in index.read_text().splitlines():
            fields = row.split("\t")
            if row.startswith("#") or len(fields) < 3 or not fields[0].startswith(folder + "/"):
                continue
            items.setdefault(fields[0], []).append((int(fields[1]), int(fields[2])))
    files = []
    for name, ranges in sorted(items.items()):
        lines = (CORPUS / name).read_text().splitlines()
        text = "".join(f"mod item_{first} {{\n" + "\n".join(lines[first - 1:last]) + "\n}\n"
                       for first, last in ranges)
        path = scratch / "corpus" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
        files.append(path)
    return files


def tokens(rillo_expand, text, scratch):
    path = scratch / "tokens.rs"
    path.write_text(text)
    out = run([rillo_expand, "--tokens", str(path)])
    if out.returncode != 0:
        sys.exit("rillo-expand --tokens failed:\n" + out.stderr)
    # Every line ends with the span; drop it. A test's descriptor records
    # where the test is written, which differs between the two files.
    # So does a `file!()` and `line!()` pair that a macro in the body expands.
    lines = [line.rsplit(" ", 1)[0] for line in out.stdout.splitlines()]
    for i, line in enumerate(lines):
        if line.strip() in POSITION_FIELDS and i + 2 < len(lines):
            lines[i + 2] = "<position>"
        text = line.strip()
        if text.startswith("literal \"") and text.endswith('.rs"'):
            lines[i] = "<file>"
            for k in range(i + 1, min(i + 5, len(lines))):
                if re.fullmatch(r"\s*literal \d+u32", lines[k]):
                    lines[k] = "<position>"
        elif text.startswith("literal \""):
            # `stringify!` (in `assert!` messages) prints tokens that came
            # from a plug-in with spaces where it prints source text without.
            indent = line[: len(line) - len(line.lstrip())]
            lines[i] = indent + "literal " + re.sub(r"\s|\\n", "", text[len("literal "):])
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
        # (file, edition, crate type, modes): the corpus uses let chains.
        cases = [(case, "2021", "bin", (False, True)) for case in sorted(HERE.glob("*.rs"))]
        if (CORPUS / "index").is_dir():
            for folder in ("entry", "entry-doctest"):
                # Most items are tests, which only a test build keeps.
                cases += [(case, "2024", "lib", (True,)) for case in wrapped_corpus(folder, scratch)]
        for case, edition, crate_type, modes in cases:
            ours = run([rillo_expand, str(case)])
            ours_file = scratch / ("ours_" + case.name)
            ours_file.write_text(ours.stdout)
            for test in modes:
                stopped = []
                a = tokens(rillo_expand, expanded(case, externs, test, edition, crate_type, stopped), scratch)
                b = tokens(rillo_expand, expanded(ours_file, externs, test, edition, crate_type, stopped), scratch)
                mode = f"{case.parent.name}/{case.name} " + ("--test" if test else crate_type)
                if not a and not b and len(stopped) == 2 and case.parent.name != HERE.name:
                    # rustc gave up on the file in a macro that is not ours
                    # (the corpus calls the runtime's `select!` in ways the
                    # test runtime's copy cannot expand); nothing to compare.
                    print(f"{mode}: skipped, rustc stopped on both: {stopped[0]}")
                    continue
                if not a or a != b:
                    failures += 1
                    first = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
                    print(f"{mode}: differs at token {first} of {len(a)} / {len(b)}")
                    print("  rustc:       ", a[max(0, first - 3):first + 3])
                    print("  rillo-expand:", b[max(0, first - 3):first + 3])
                else:
                    print(f"{mode}: {len(a)} tokens, the same")
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
