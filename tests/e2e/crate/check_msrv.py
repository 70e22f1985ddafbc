#!/usr/bin/env python3
"""The crate builds with the Rust version it declares (`rust-version` in
Cargo.toml), and works there:
  1. clippy's `incompatible_msrv` lint, which knows when each standard
     library and proc_macro item became stable, finds no use newer than the
     declared version (all targets, the crate's unit tests included);
  2. Debian's toolchain (the `rustc` and `cargo` packages, in /usr/bin beside
     rustup's, which stay first on PATH: rustc and rustdoc 1.63, cargo 1.65)
     must be the declared version; its cargo, with RUSTC and RUSTDOC set to
     its rustc and rustdoc (the doc tests load the plug-in, which only the
     rustdoc of the compiler that built it can), builds the crate and runs
     its unit tests and doc tests;
  3. the README states the same version.

Usage: check_msrv.py --cargo CARGO --target-dir DIR --msrv-target-dir DIR2 [--msrv-bin BIN]
(DIR for clippy, DIR2 for the old toolchain's build, BIN the folder of its
cargo, rustc and rustdoc: /usr/bin by default.)
"""
import argparse
import os
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[3]


def version(text):
    match = re.search(r"(\d+)\.(\d+)(?:\.(\d+))?", text)
    return tuple(int(part or 0) for part in match.groups()) if match else None


def run(args, env=None):
    return subprocess.run(args, capture_output=True, text=True, cwd=ROOT, env=env)


def old_toolchain(bin_dir, declared, declared_text, target_dir, failures):
    """Builds and tests the crate with the toolchain in BIN_DIR, which must be
    the declared version."""
    tools = {name: bin_dir / name for name in ("cargo", "rustc", "rustdoc")}
    absent = [str(path) for path in tools.values() if not os.access(path, os.X_OK)]
    if absent:
        failures.append(f"no {', '.join(absent)}: the minimum version is checked with Debian's toolchain "
                        "(apt-get install rustc cargo; tools/test installs them)")
        return
    found = {name: version(run([str(path), "--version"]).stdout) for name, path in tools.items()}
    if found["rustc"] is None or found["rustc"][:2] != declared[:2] or found["rustdoc"] != found["rustc"]:
        shown = {name: ".".join(map(str, v)) if v else "of no version" for name, v in found.items()}
        failures.append(f"{tools['rustc']} is {shown['rustc']} and {tools['rustdoc']} {shown['rustdoc']}: "
                        f"the check needs both at the declared {declared_text}")
        return
    env = {k: v for k, v in os.environ.items()
           if k not in ("RUSTUP_TOOLCHAIN", "CARGO_TARGET_DIR", "RUSTC_WRAPPER", "RUSTC_WORKSPACE_WRAPPER",
                        "RUSTFLAGS", "RUSTDOCFLAGS", "CARGO_BUILD_RUSTFLAGS", "CARGO_ENCODED_RUSTFLAGS")}
    env.update(RUSTC=str(tools["rustc"]), RUSTDOC=str(tools["rustdoc"]))
    print(f"declared {declared_text}; built and tested with {tools['cargo']} "
          f"({'.'.join(map(str, found['cargo']))}) and rustc {'.'.join(map(str, found['rustc']))}")
    for what in ("--lib", "--doc"):
        out = run([str(tools["cargo"]), "test", "--offline", what, "--target-dir", str(target_dir)], env=env)
        passed = re.findall(r"^test result: ok\. (\d+) passed", out.stdout, re.M)
        if out.returncode != 0 or len(passed) != 1 or passed[0] == "0":
            failures.append(f"{tools['cargo']} test {what} (ran {passed or 'nothing'}):\n{out.stdout}\n{out.stderr}")
        else:
            print(f"cargo test {what}: {passed[0]} passed")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cargo", required=True)
    parser.add_argument("--target-dir", required=True)
    parser.add_argument("--msrv-target-dir", required=True)
    parser.add_argument("--msrv-bin", default="/usr/bin")
    args = parser.parse_args()
    manifest = (ROOT / "Cargo.toml").read_text()
    declared_text = re.search(r'(?m)^rust-version\s*=\s*"([^"]+)"', manifest).group(1)
    declared = version(declared_text)
    failures = []

    out = run([args.cargo, "clippy", "--offline", "--all-targets", "--target-dir", args.target_dir,
               "--", "-D", "clippy::incompatible_msrv"])
    if out.returncode != 0:
        failures.append(f"clippy at rust-version {declared_text}:\n{out.stderr}")

    old_toolchain(pathlib.Path(args.msrv_bin), declared, declared_text, pathlib.Path(args.msrv_target_dir), failures)

    readme = (ROOT / "README.md").read_text()
    stated = set(re.findall(r"Rust (\d+\.\d+) or newer", readme))
    if stated != {declared_text}:
        failures.append(f"README.md states {sorted(stated) or 'no version'} ('Rust X.Y or newer'), "
                        f"Cargo.toml {declared_text}")
    print("\n".join(failures) or f"no use of a newer Rust found, and the crate works with {declared_text}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
