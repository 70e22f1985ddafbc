#!/usr/bin/env python3
"""Clean builds of the crate, as a user's cargo runs them, in the environments
where build.rs used to fail badly or quietly:

- no C++ compiler (CXX naming a missing program, or no `c++` on PATH), a
  compiler without C++20, and CXXFLAGS asking for C++17: the build fails with
  one message that names the compiler (and the flags) and how it was chosen,
  and says how to choose another;
- a checkout whose path holds `"` and `\\`, and strict warning flags
  (`-Wall -Wextra -Werror`) with each compiler installed: the build succeeds,
  every unity unit build.rs wrote compiled as a whole (a unit that fails
  is compiled again file by file, which would hide the fault), and the
  proc-macro library needs no C++ runtime;
- a CXX naming a compiler whose path holds a space, `clang++ -stdlib=libc++`,
  and a PATH with no archiver: the example program builds (rustc loads the
  plug-in) and runs;
- sources that cannot share a unit (two defining the same file-local name,
  in one unit with `-j1`): the build succeeds file by file and warns once;
  a source that does not compile fails the build with one message that names
  it, with either split.

    build_script_test.py --cargo CARGO WORK_DIR
"""
import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys

from checks import FAILURES, check

ROOT = pathlib.Path(__file__).resolve().parents[2]


def build(crate, target, env=None, path=None, jobs=None):
    environment = dict(os.environ)
    for key in [k for k in environment if k.startswith(("CXX", "HOST_CXX", "AR", "HOST_AR"))]:
        del environment[key]
    environment.update(env or {})
    if path is not None:
        environment["PATH"] = path
    cmd = [ARGS.cargo, "build", "--offline", "--manifest-path", str(crate / "Cargo.toml"), "--target-dir", str(target)]
    if jobs is not None:
        cmd += ["-j", str(jobs)]
    return subprocess.run(cmd, env=environment, capture_output=True, text=True)


def units_whole(target):
    """Unity units written, and those among them that did not compile whole."""
    written, broken = [], []
    for obj in target.glob("debug/build/rillo-macros-*/out/obj"):
        for unit in sorted(obj.glob("unit-*.cpp")):
            written.append(unit.name)
            if not unit.with_suffix(".o").exists():
                broken.append(unit.name)
    return written, broken


def expect_one_message(name, done, needles):
    stderr = done.stderr
    check(name + ": the build fails", done.returncode != 0, stderr)
    for needle in needles:
        check(name + ": says %r once" % needle, stderr.count(needle) == 1, stderr)
    # One message, not one per compiler run.
    errors = [line for line in stderr.splitlines()
              if re.match(r"\s*error: ", line) and "failed to run custom build command" not in line]
    check(name + ": one error line from build.rs", len(errors) == 1, stderr)


def expect_whole_units(name, done, target):
    check(name + ": the build succeeds", done.returncode == 0, done.stderr)
    written, broken = units_whole(target)
    check(name + ": unity units were written", len(written) > 0, done.stderr)
    check(name + ": every unit compiled whole (broken: %s)" % ", ".join(broken), not broken, done.stderr)


# Two sources that compile alone but not in one unit: the same name at file scope.
CLASHING = {
    "src/zz_clash/first.cpp": "namespace {\nint clash() { return 1; }\n}\nint rillo_clash_first() { return clash(); }\n",
    "src/zz_clash/second.cpp": "namespace {\nint clash() { return 2; }\n}\nint rillo_clash_second() { return clash(); }\n",
}
BROKEN = {"src/zz_clash/broken.cpp": "int rillo_broken() { return undeclared_name; }\n"}
FALLBACK_WARNING = "failed to compile as one unit"


def with_sources(crate, files):
    for name, text in files.items():
        (crate / name).parent.mkdir(parents=True, exist_ok=True)
        (crate / name).write_text(text)


def objects(target):
    return sorted(p.name for p in target.glob("debug/build/rillo-macros-*/out/obj/*.o"))


def check_fallback(work):
    crate = packaged_copy(work / "clashing" / "rillo-macros")
    with_sources(crate, CLASHING)
    target = crate / "target"
    done = build(crate, target, jobs=1)
    check("clashing sources in one unit: the build succeeds", done.returncode == 0, done.stderr)
    check("clashing sources in one unit: one warning", done.stderr.count(FALLBACK_WARNING) == 1, done.stderr)
    built = objects(target)
    check("clashing sources in one unit: compiled file by file (objects: %s)" % ", ".join(built),
          "zz_clash-first.o" in built and "zz_clash-second.o" in built, done.stderr)

    with_sources(crate, BROKEN)
    for jobs in (1, 8):
        shutil.rmtree(target, ignore_errors=True)
        name = "a source that does not compile, -j%d" % jobs
        done = build(crate, target, jobs=jobs)
        expect_one_message(name, done, ["compiling the C++ core failed"])
        check(name + ": names the source", "broken.cpp" in done.stderr and "undeclared_name" in done.stderr,
              done.stderr)


def expect_no_cxx_runtime(name, done, target):
    libraries = list(target.glob("debug/deps/librillo_macros-*.so"))
    check(name + ": one proc-macro library", len(libraries) == 1, "found: %s" % libraries)
    needs = [lib.name for lib in libraries if b"libstdc++" in lib.read_bytes() or b"libc++" in lib.read_bytes()]
    check(name + ": the library holds and needs no C++ runtime (%s)" % ", ".join(needs), not needs, done.stderr)


def run_example(target, env=None, path=None):
    """The example program, built (rustc loads the plug-in to expand its main) and run."""
    environment = dict(os.environ)
    for key in [k for k in environment if k.startswith(("CXX", "HOST_CXX"))]:
        del environment[key]
    environment.update(env or {})
    if path is not None:
        environment["PATH"] = path
    cmd = [ARGS.cargo, "run", "--offline", "--manifest-path", str(ROOT / "tests/e2e/hello/Cargo.toml"),
           "--target-dir", str(target)]
    return subprocess.run(cmd, env=environment, capture_output=True, text=True)


def expect_example_runs(name, done):
    check(name + ": the example builds and runs", done.returncode == 0 and "hello from rillo" in done.stdout,
          done.stdout + done.stderr)


def tools_only_path(work, name, tools):
    """A PATH with cargo, rustc, and the C linker rustc uses with the tools it
    runs, and `tools` beside them: no C++ compiler and no archiver unless
    named."""
    bin_dir = work / name
    shutil.rmtree(bin_dir, ignore_errors=True)
    bin_dir.mkdir(parents=True)
    for tool in ("cargo", "rustc", "cc", "as", "ld") + tools:
        found = shutil.which(tool)
        if found:
            (bin_dir / tool).symlink_to(found)
    return str(bin_dir)


def packaged_copy(dest):
    """The files `cargo package` would ship, copied to `dest`."""
    listed = subprocess.run([ARGS.cargo, "package", "--list", "--allow-dirty", "--offline"], cwd=ROOT,
                            capture_output=True, text=True, check=True).stdout.split()
    shutil.rmtree(dest, ignore_errors=True)
    for name in listed:
        source = ROOT / name
        if source.is_file():
            (dest / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source, dest / name)
    return dest


def main():
    work = pathlib.Path(ARGS.work).resolve()
    work.mkdir(parents=True, exist_ok=True)
    # A compiler that does not take C++20: g++ made to compile C++17.
    old = work / "old-cxx"
    old.write_text('#!/bin/sh\nexec g++ "$@" -std=c++17\n')
    old.chmod(0o755)

    failing = [
        ("CXX names a missing program", {"CXX": "/nonexistent/c++"}, None,
         ["`/nonexistent/c++` (from CXX)", "set CXX to the program to use"]),
        # Not a file, so split at the space: the message says so.
        ("CXX names a missing path with a space", {"CXX": "/nonexistent dir/c++"}, None,
         ["`/nonexistent` with `dir/c++` (from CXX)", "taken whole when it names a file"]),
        ("no c++ on PATH", {}, tools_only_path(work, "bin-without-cxx", ()),
         ["could not run `c++` (the default", "set CXX to the program to use"]),
        ("a compiler without C++20", {"CXX": str(old)}, None,
         ["does not compile C++20", "(from CXX)"]),
        # The user's flags are tried with the compiler: one message, not a
        # warning per unit and every source's errors.
        ("CXXFLAGS asking for C++17", {"CXXFLAGS": "-std=c++17"}, None,
         ["does not compile C++20", "with the flags `-std=c++17` (from CXXFLAGS)"]),
    ]
    for name, env, path, needles in failing:
        if name.startswith("a compiler without") and not shutil.which("g++"):
            continue
        target = work / ("target-" + name.replace(" ", "-"))
        shutil.rmtree(target, ignore_errors=True)
        done = build(ROOT, target, env, path)
        expect_one_message(name, done, needles)
        check(name + ": no unit compiled again file by file", FALLBACK_WARNING not in done.stderr, done.stderr)

    odd = packaged_copy(work / 'a "quoted" \\back\\slashed dir' / "rillo-macros")
    target = odd / "target"
    expect_whole_units('checkout path with `"` and `\\`', build(odd, target), target)

    check_fallback(work)

    for compiler in ("g++", "clang++"):
        if not shutil.which(compiler):
            print("skipped: strict flags with %s (not installed)" % compiler)
            continue
        target = work / ("target-strict-" + compiler)
        shutil.rmtree(target, ignore_errors=True)
        done = build(ROOT, target, {"CXX": compiler, "CXXFLAGS": "-Wall -Wextra -Werror"})
        expect_whole_units("%s with -Wall -Wextra -Werror" % compiler, done, target)
        expect_no_cxx_runtime("%s with -Wall -Wextra -Werror" % compiler, done, target)

    # A compiler whose path holds a space, named whole by CXX; then one asked
    # for another C++ library, which the core does not use; then no archiver
    # on PATH. Each builds the example, so rustc loads the plug-in.
    cxx = shutil.which("c++")
    spaced = work / "my tools" / "c++"
    spaced.parent.mkdir(parents=True, exist_ok=True)
    if spaced.is_symlink() or spaced.exists():
        spaced.unlink()
    spaced.symlink_to(cxx)
    examples = [("CXX naming a path with a space", {"CXX": str(spaced)}, None),
                ("no archiver on PATH", {}, tools_only_path(work, "bin-without-ar", ("c++",)))]
    if shutil.which("clang++"):
        examples.append(("clang++ -stdlib=libc++", {"CXX": "clang++ -stdlib=libc++"}, None))
    for name, env, path in examples:
        target = work / ("target-example-" + re.sub(r"[^A-Za-z0-9+]+", "-", name))
        shutil.rmtree(target, ignore_errors=True)
        expect_example_runs(name, run_example(target, env, path))

    return 1 if FAILURES else 0


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cargo", default="cargo")
    parser.add_argument("work")
    ARGS = parser.parse_args()
    sys.exit(main())
