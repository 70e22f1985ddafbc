#!/usr/bin/env python3
"""The core as build.rs compiles it for each kind of host, built from this
machine: the build script itself (build.rs compiled with rustc) is run as
cargo runs it, with HOST set to the triple and CXX to a compiler that makes
objects for it, so that the compiler's dialect and flags are exactly those
build.rs chooses for that host. For each host and optimisation level:

- the objects are of the host's format and machine (ELF, COFF or Mach-O);
- together they leave undefined only the C functions the core calls
  (allocation, memory copy, move, compare and fill, strlen) and the
  compiler's own helpers for that format (stack probes and guards, the GOT);
  no C++ runtime, no exception or RTTI support;
- the same flags refuse a source that includes a system header or throws,
  and compile one that does neither.

Hosts: Linux (g++ and clang++), x86_64-pc-windows-msvc (clang in cl mode),
x86_64-pc-windows-gnu (clang for MinGW), aarch64-apple-darwin and
x86_64-apple-darwin (clang --target).

    core_objects_test.py --rustc RUSTC --nm LLVM_NM WORK_DIR
"""
import argparse
import os
import pathlib
import shutil
import struct
import subprocess
import sys

from checks import FAILURES, check

ROOT = pathlib.Path(__file__).resolve().parents[2]

# What the core calls in the C library, which Rust's standard library links.
CORE_CALLS = {"malloc", "realloc", "free", "memcpy", "memmove", "memcmp", "memset", "strlen"}
# What compilers call or reference on their own, by object format; names as
# in C (Mach-O's leading underscore removed).
HELPERS = {
    "elf": {"_GLOBAL_OFFSET_TABLE_", "__stack_chk_fail", "__stack_chk_guard"},
    # ___chkstk_darwin probes the stack; bzero (arm64) and __bzero (x86_64)
    # are what clang makes of a memset to zero for Darwin.
    "macho": {"__stack_chk_fail", "__stack_chk_guard", "__chkstk_darwin", "bzero", "__bzero"},
    "coff-msvc": {"__chkstk", "__security_cookie", "__security_check_cookie", "_fltused"},
    "coff-gnu": {"___chkstk_ms", "__chkstk_ms", "__stack_chk_fail", "__stack_chk_guard"},
}

# (host triple, CXX, object format, machine)
HOSTS = [
    ("x86_64-unknown-linux-gnu", "g++", "elf", "x86_64"),
    ("x86_64-unknown-linux-gnu", "clang++", "elf", "x86_64"),
    ("x86_64-pc-windows-msvc", "clang --driver-mode=cl --target=x86_64-pc-windows-msvc", "coff-msvc", "x86_64"),
    ("x86_64-pc-windows-gnu", "clang++ --target=x86_64-w64-windows-gnu", "coff-gnu", "x86_64"),
    ("aarch64-apple-darwin", "clang++ --target=arm64-apple-macos11", "macho", "arm64"),
    ("x86_64-apple-darwin", "clang++ --target=x86_64-apple-macos10.12", "macho", "x86_64"),
]

PROBES = [
    # (what, source, compiles)
    ("a source that includes nothing", "int rillo_probe(int n) { return n + 1; }\n", True),
    ("a source that includes a system header", "#include <stddef.h>\nsize_t rillo_probe;\n", False),
    ("a source that throws", "void rillo_probe(int n) { if (n) throw n; }\n", False),
]


def object_kind(data):
    """(format, machine) of an object file's bytes."""
    if data[:4] == b"\x7fELF":
        machine = struct.unpack_from("<H", data, 18)[0]
        return "elf", {62: "x86_64", 183: "aarch64"}.get(machine, hex(machine))
    if data[:4] == b"\xcf\xfa\xed\xfe":
        cpu = struct.unpack_from("<I", data, 4)[0]
        return "macho", {0x01000007: "x86_64", 0x0100000C: "arm64"}.get(cpu, hex(cpu))
    machine = struct.unpack_from("<H", data, 0)[0]
    if machine in (0x8664, 0xAA64):
        return "coff", {0x8664: "x86_64", 0xAA64: "arm64"}[machine]
    return "unknown", "unknown"


def run_build_script(script, host, cxx, root, out_dir, opt_level):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("CXX", "HOST_CXX", "CXXFLAGS", "HOST_CXXFLAGS", "CARGO_FEATURE_"))}
    shutil.rmtree(out_dir, ignore_errors=True)
    out_dir.mkdir(parents=True)
    env.update({"HOST": host, "CXX": cxx, "OUT_DIR": str(out_dir), "CARGO_MANIFEST_DIR": str(root),
                "OPT_LEVEL": opt_level, "NUM_JOBS": "4"})
    done = subprocess.run([str(script)], env=env, capture_output=True, text=True)
    prefix = "cargo:rustc-link-arg="
    objects = [pathlib.Path(line[len(prefix):]) for line in done.stdout.splitlines() if line.startswith(prefix)]
    return done, objects


def symbols(nm, obj, which):
    done = subprocess.run([nm, which, "-j", str(obj)], capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s %s %s: %s" % (nm, which, obj, done.stderr))
    return {line.strip() for line in done.stdout.splitlines() if line.strip()}


def check_objects(name, nm, kind, machine, done, objects):
    check(name + ": the build script succeeds", done.returncode == 0, done.stdout + done.stderr)
    check(name + ": it hands objects to the linker", len(objects) > 0, done.stdout)
    if done.returncode != 0 or not objects:
        return
    undefined, defined = set(), set()
    for obj in objects:
        data = obj.read_bytes()
        got = object_kind(data)
        want = (kind.split("-")[0], machine)
        check("%s: %s is %s for %s" % (name, obj.name, want[0], machine), got == want, "found %s %s" % got)
        undefined |= symbols(nm, obj, "--undefined-only")
        defined |= symbols(nm, obj, "--defined-only")
    missing = undefined - defined
    if kind == "macho":
        missing = {s[1:] if s.startswith("_") else s for s in missing}
    print("  %s: undefined: %s" % (name, " ".join(sorted(missing))))
    unexpected = sorted(missing - CORE_CALLS - HELPERS[kind])
    check("%s: only the C functions and compiler helpers left undefined (also: %s)" % (name, ", ".join(unexpected)),
          not unexpected, "undefined: %s" % ", ".join(sorted(missing)))
    # The core does allocate: a check that found no symbol would prove nothing.
    check(name + ": malloc among the undefined", "malloc" in missing, ", ".join(sorted(missing)))


def check_probes(name, script, host, cxx, work):
    for what, text, compiles in PROBES:
        root = work / "probe-root"
        shutil.rmtree(root, ignore_errors=True)
        (root / "src" / "probe").mkdir(parents=True)
        (root / "src" / "probe" / "probe.cpp").write_text(text)
        done, _ = run_build_script(script, host, cxx, root, work / "probe-out", "0")
        if compiles:
            check("%s: %s compiles" % (name, what), done.returncode == 0, done.stdout + done.stderr)
        else:
            check("%s: %s is refused" % (name, what),
                  done.returncode != 0 and "probe.cpp" in done.stderr, done.stdout + done.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rustc", default="rustc")
    parser.add_argument("--nm", default="llvm-nm", help="llvm-nm, which reads ELF, COFF and Mach-O")
    parser.add_argument("work")
    args = parser.parse_args()
    work = pathlib.Path(args.work).resolve()
    work.mkdir(parents=True, exist_ok=True)
    for tool in (args.rustc, args.nm):
        if not shutil.which(tool):
            print("FAIL: %s not found" % tool)
            return 1

    script = work / "build-script-build"
    compiled = subprocess.run([args.rustc, "--edition", "2021", "--crate-name", "build_script_build",
                               "--crate-type", "bin", str(ROOT / "build.rs"), "-o", str(script)],
                              capture_output=True, text=True)
    check("build.rs compiles", compiled.returncode == 0, compiled.stderr)
    if compiled.returncode != 0:
        return 1

    for host, cxx, kind, machine in HOSTS:
        name = "%s with %s" % (host, cxx)
        if not shutil.which(cxx.split()[0]):
            check(name + ": %s installed" % cxx.split()[0], False)
            continue
        for opt_level in ("0", "3"):
            out_dir = work / ("out-%s-%s-%s" % (host, cxx.split()[0], opt_level))
            done, objects = run_build_script(script, host, cxx, ROOT, out_dir, opt_level)
            check_objects("%s, OPT_LEVEL=%s" % (name, opt_level), args.nm, kind, machine, done, objects)
        check_probes(name, script, host, cxx, work)

    print("%d failed" % len(FAILURES) if FAILURES else "all passed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
