#!/usr/bin/env python3
"""The test suite's configure, run on this checkout in scratch build folders:

- the corpus: RILLO_SHARED in the environment of a configure wins over the
  cache, one without it keeps the cached folder, and the tests that read
  the corpus are registered exactly when it is there (select_corpus_patterns,
  the corpus arguments of lexer_diff and entry_expand_matches_rustc);
  RILLO_REQUIRE_CORPUS makes a missing corpus fail the configure;
- the Rust toolchain: cargo on PATH wins over $CARGO_HOME/bin, rustc comes
  from cargo's folder and not from earlier on PATH, and a cargo older than
  the suite needs fails the configure, naming it.

Usage: configure_test.py --cmake CMAKE --rust-bin DIR WORK_DIR
(DIR: the folder of rustup's cargo and rustc.)
"""
import argparse
import json
import os
import pathlib
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
failures = []


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def configure(cmake, build, env, *options):
    environment = {k: v for k, v in os.environ.items() if k not in ("RILLO_SHARED", "RILLO_REQUIRE_CORPUS")}
    environment.update(env)
    return subprocess.run([cmake, "-S", str(ROOT), "-B", str(build), "-G", "Ninja", *options],
                          env=environment, capture_output=True, text=True)


def cache(build):
    values = {}
    for line in (build / "CMakeCache.txt").read_text().splitlines():
        if ":" in line and "=" in line and not line.startswith(("//", "#")):
            key, value = line.split("=", 1)
            values[key.split(":")[0]] = value
    return values


def tests(cmake, build):
    """{name: command line} of the tests CTest would run (the unit tests are
    discovered only after a build, so they are not among them)."""
    ctest = pathlib.Path(cmake).with_name("ctest")
    out = subprocess.run([str(ctest), "--test-dir", str(build), "--show-only=json-v1"],
                         capture_output=True, text=True, check=True)
    return {test["name"]: " ".join(test.get("command", [])) for test in json.loads(out.stdout)["tests"]}


def corpus_cases(cmake, work):
    shared = work / "shared"
    for part in ("index", "patterns"):
        (shared / "corpus" / part).mkdir(parents=True, exist_ok=True)
    none = work / "no-shared"
    build = work / "corpus-build"
    # (what, environment, the folder expected in use, whether it has a corpus)
    steps = [
        ("first configure, RILLO_SHARED without a corpus", {"RILLO_SHARED": str(none)}, none, False),
        ("RILLO_SHARED set later wins over the cache", {"RILLO_SHARED": str(shared)}, shared, True),
        ("RILLO_SHARED unset keeps the cached folder", {}, shared, True),
        ("RILLO_SHARED wins over a working cached folder", {"RILLO_SHARED": str(none)}, none, False),
        ("and back", {"RILLO_SHARED": str(shared)}, shared, True),
    ]
    for what, env, folder, found in steps:
        out = configure(cmake, build, env)
        if out.returncode != 0:
            check(what, False, "the configure failed:\n" + out.stderr)
            continue
        values = cache(build)
        check(what, (values.get("RILLO_SHARED_DIR"), values.get("RILLO_HAVE_CORPUS")) == (str(folder), "ON" if found else "OFF"),
              f"cache: RILLO_SHARED_DIR={values.get('RILLO_SHARED_DIR')} RILLO_HAVE_CORPUS={values.get('RILLO_HAVE_CORPUS')}")
        registered = tests(cmake, build)
        corpus = str(folder / "corpus")
        for name in ("lexer_diff", "entry_expand_matches_rustc"):
            check(f"{what}: {name}", name in registered and (corpus in registered[name]) == found,
                  registered.get(name, "not registered"))
        check(f"{what}: select_corpus_patterns", ("select_corpus_patterns" in registered) == found,
              "registered" if found is False else "missing")
        check(f"{what}: the warning", ("tests that read the corpus are left out" in out.stderr) != found, out.stderr)
    out = configure(cmake, work / "required-build", {"RILLO_SHARED": str(none), "RILLO_REQUIRE_CORPUS": "1"})
    check("RILLO_REQUIRE_CORPUS without a corpus", out.returncode != 0 and "RILLO_REQUIRE_CORPUS" in out.stderr
          and str(none) in out.stderr, f"status {out.returncode}:\n{out.stderr}")


def fake_tool(folder, name, version):
    folder.mkdir(parents=True, exist_ok=True)
    tool = folder / name
    tool.write_text(f"#!/bin/sh\necho '{name} {version} (a stand-in)'\n")
    tool.chmod(0o755)
    return tool


def toolchain_cases(cmake, work, rust_bin):
    rest = os.environ.get("PATH", "")
    home = work / "cargo-home"
    fake_tool(home / "bin", "cargo", "1.99.0")
    decoy = work / "decoy"
    fake_tool(decoy, "rustc", "1.99.0")
    # rustc found first on PATH but with no cargo beside it; cargo of rustup's
    # folder on PATH, a newer-looking one in $CARGO_HOME/bin.
    out = configure(cmake, work / "toolchain-build", {"CARGO_HOME": str(home), "PATH": f"{decoy}:{rust_bin}:{rest}"},
                    "-DRILLO_BUILD_E2E=OFF")
    if out.returncode != 0:
        check("toolchain", False, "the configure failed:\n" + out.stderr)
    else:
        values = cache(work / "toolchain-build")
        check("cargo from PATH before $CARGO_HOME/bin", values.get("RILLO_CARGO") == str(rust_bin / "cargo"),
              values.get("RILLO_CARGO"))
        check("rustc from cargo's folder", values.get("RILLO_RUSTC") == str(rust_bin / "rustc"), values.get("RILLO_RUSTC"))
    old = work / "old"
    fake_tool(old, "cargo", "1.65.0")
    out = configure(cmake, work / "old-build", {"PATH": f"{old}:{rust_bin}:{rest}"}, "-DRILLO_BUILD_E2E=OFF")
    check("an old cargo first on PATH", out.returncode != 0 and f"{old / 'cargo'} is cargo 1.65.0" in " ".join(out.stderr.split()),
          f"status {out.returncode}:\n{out.stderr}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--rust-bin", required=True)
    parser.add_argument("work")
    args = parser.parse_args()
    work = pathlib.Path(args.work).resolve()
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    corpus_cases(args.cmake, work)
    toolchain_cases(args.cmake, work, pathlib.Path(args.rust_bin))
    for failure in failures:
        print(failure)
    print("configure:", "ok" if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
