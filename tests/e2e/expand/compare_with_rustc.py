#!/usr/bin/env python3
"""rillo-expand's whole-file mode must expand as rustc expands with the plug-in.

For each input here, and with --corpus each file of the shared corpus of annotated
functions (CORPUS/entry and CORPUS/entry-doctest), two programs go through rustc's own expansion
(`rustc +nightly -Zunpretty=expanded`, which expands every macro left,
`#[test]`, `pin!` and `compile_error!` among them):
  A. the input itself, with the real plug-in loaded by rustc;
  B. what `rillo-expand INPUT` printed for the input.
The two expansions are then read by `rillo-expand --tokens` and compared token
by token. Spans aside, what differs between two files is ignored too: the
positions that a test's descriptor or a `file!()`/`line!()` pair records, and
the whitespace inside string literals (`stringify!` spaces out tokens that
came from a plug-in). The inputs here run as a program and with `--test`, the
corpus with `--test` (most items are tests). Errors for names that a corpus
item takes from crates not present do not stop rustc's expansion and are
expected; a file on which rustc prints no expansion, or reports an error from
the test runtime's own `select!`, fails the check.

Usage: compare_with_rustc.py RILLO_EXPAND [--corpus CORPUS] [--target-dir DIR] [--jobs N]
(DIR keeps nightly's build of the plug-in between runs.) The files are
compared N at a time (default: RILLO_TEST_JOBS, else the number of CPUs).
Fails without a nightly toolchain, or when --corpus names no corpus.
"""

import argparse
import concurrent.futures
import json
import re
import os
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
E2E = HERE.parent
OPERATOR_PAIRS = {"::", "->", "=>", "==", "!=", "<=", ">=", "&&", "||", "+=", "-=", "*=", "/=", "%=", "^=",
                  "&=", "|=", "<<", ">>", "..", ".=", "<-"}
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


# Errors that mean the test runtime's `select!` failed to expand its input:
# its own messages, and those of rustc's macro matcher about it.
# (A corpus item's bare `select!` that it never imports is only a missing
# name, "cannot find macro `select`".)
SELECT_FAILED = re.compile(r"^error.*(when calling macro `select`|`\$crate::select!`"
                           r"|pattern = future => handler|up to 64 branches supported)")


def expanded(source, externs, test, edition, crate_type, problems):
    args = ["rustc", "+nightly", "--edition", edition, "--crate-type", crate_type, "-Zunpretty=expanded"] + externs
    if test:
        args.append("--test")
    # Errors (ours, or names the corpus takes from other crates) do not stop
    # rustc from printing the expansion.
    out = run(args + [str(source)])
    errors = [line for line in out.stderr.splitlines() if line.startswith("error")]
    if not out.stdout:
        problems.append("rustc stopped: " + next(iter(errors), "?"))
    problems += ["select! failed: " + line for line in errors if SELECT_FAILED.match(line)]
    return out.stdout


# Items per rustc run. rustc's search for a missing name's look-alikes
# grows with the modules in the crate, so that one file of 500 items takes
# 40 s where 20 files of 25 take 1 s each.
ITEMS_PER_FILE = 40


def wrapped_corpus(corpus, folder, scratch):
    """(label, path) of files holding the corpus's items in FOLDER, each item
    (by the index) in a module of its own, so that items of the same name do
    not collide; up to ITEMS_PER_FILE items of one corpus file to a file."""
    items = {}
    for index in sorted((corpus / "index").glob("*.tsv")):
        for row in index.read_text().splitlines():
            fields = row.split("\t")
            if row.startswith("#") or len(fields) < 3 or not fields[0].startswith(folder + "/"):
                continue
            items.setdefault(fields[0], []).append((int(fields[1]), int(fields[2])))
    if not items:
        sys.exit(f"no items of {folder}/ in {corpus / 'index'}")
    files = []
    for name, ranges in sorted(items.items()):
        lines = (corpus / name).read_text().splitlines()
        for part in range(0, len(ranges), ITEMS_PER_FILE):
            chunk = ranges[part:part + ITEMS_PER_FILE]
            text = "".join(f"mod item_{first} {{\n" + "\n".join(lines[first - 1:last]) + "\n}\n"
                           for first, last in chunk)
            path = scratch / "corpus" / name.removesuffix(".rs") / f"part_{part // ITEMS_PER_FILE}.rs"
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
            files.append((f"{name} lines {chunk[0][0]}-{chunk[-1][1]}", path))
    return files


def need_nightly():
    if run(["rustc", "+nightly", "--version"]).returncode != 0:
        sys.exit("this check needs the nightly toolchain (`rustc +nightly`; with rustup: "
                 "rustup toolchain install nightly)")


def corpus_dir(path, part):
    """The corpus folder, which must hold PART (the check fails without it)."""
    corpus = pathlib.Path(path)
    if not (corpus / part).is_dir():
        sys.exit(f"no corpus at {corpus} (its {part}/ is missing): put the shared folder beside "
                 "the checkout, or point RILLO_SHARED at it when configuring")
    return corpus


def default_jobs():
    return int(os.environ.get("RILLO_TEST_JOBS") or os.cpu_count() or 1)


def tokens(rillo_expand, text, path):
    path.write_text(text)
    out = run([rillo_expand, "--tokens", str(path)])
    if out.returncode != 0:
        sys.exit("rillo-expand --tokens failed:\n" + out.stderr)
    dump = out.stdout.splitlines()
    # Every line ends with the span; drop it. A test's descriptor records
    # where the test is written, which differs between the two files.
    # So does a `file!()` and `line!()` pair that a macro in the body expands.
    lines = [line.rsplit(" ", 1)[0] for line in dump]
    # A punctuation mark's spacing matters where it joins the next mark into
    # one operator (`::`, `=>`, `..=`, ...). Elsewhere it only shows where
    # rustc's printer broke a line (`&` at a line's end reads as alone, `&::`
    # as joint), and the two files' lines break at different places once a
    # literal's spaces differ; there it reads as alone.
    for i, line in enumerate(lines[:-1]):
        this, after = line.lstrip(), lines[i + 1].lstrip()
        if (this.startswith("punct ") and after.startswith("punct ")
                and len(line) - len(this) == len(lines[i + 1]) - len(after)
                and this[6] + after[6] not in OPERATOR_PAIRS):
            lines[i] = line.rsplit(" ", 1)[0] + " alone"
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


def compare(rillo_expand, externs, label, case, edition, crate_type, modes, scratch):
    """The lines that report CASE in each of its modes, and its failures."""
    ours = run([rillo_expand, str(case)])
    ours_file = scratch / ("ours_" + case.name)
    ours_file.write_text(ours.stdout)
    report, failures = [], 0
    for test in modes:
        problems = []
        a = tokens(rillo_expand, expanded(case, externs, test, edition, crate_type, problems), scratch / "a.rs")
        b = tokens(rillo_expand, expanded(ours_file, externs, test, edition, crate_type, problems), scratch / "b.rs")
        mode = f"{label} " + ("--test" if test else crate_type)
        if problems:
            failures += 1
            report.append(f"{mode}: " + "; ".join(sorted(set(problems))[:3]))
            continue
        if not a or a != b:
            failures += 1
            first = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
            report.append(f"{mode}: differs at token {first} of {len(a)} / {len(b)}")
            report.append(f"  rustc:        {a[max(0, first - 3):first + 3]}")
            report.append(f"  rillo-expand: {b[max(0, first - 3):first + 3]}")
        else:
            report.append(f"{mode}: {len(a)} tokens, the same")
    return report, failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("rillo_expand")
    parser.add_argument("--corpus", help="the corpus folder; without it, only the inputs here")
    parser.add_argument("--target-dir")
    parser.add_argument("--jobs", type=int, default=default_jobs())
    args = parser.parse_args()
    corpus = corpus_dir(args.corpus, "index") if args.corpus is not None else None
    need_nightly()
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        runtime, plugin = build_runtime(pathlib.Path(args.target_dir) if args.target_dir else scratch / "target")
        externs = ["--extern", "rillo=" + runtime, "--extern", "rillo_macros=" + plugin,
                   "-L", "dependency=" + os.path.dirname(plugin)]
        # (file, edition, crate type, modes): the corpus uses let chains.
        cases = [(f"expand/{case.name}", case, "2021", "bin", (False, True)) for case in sorted(HERE.glob("*.rs"))]
        for folder in ("entry", "entry-doctest") if corpus else ():
            # Most items are tests, which only a test build keeps.
            cases += [(label, case, "2024", "lib", (True,)) for label, case in wrapped_corpus(corpus, folder, scratch)]
        if not cases:
            sys.exit(f"nothing to compare: no inputs in {HERE} and no corpus")
        # The files are compared side by side, each on its own (one rustc
        # per file and mode), so that a failure names its items.
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            jobs = []
            for number, case in enumerate(cases):
                work = scratch / f"case_{number}"
                work.mkdir()
                jobs.append(pool.submit(compare, args.rillo_expand, externs, *case, work))
            failures = 0
            for job in jobs:
                report, failed = job.result()
                failures += failed
                print("\n".join(report), flush=True)
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
