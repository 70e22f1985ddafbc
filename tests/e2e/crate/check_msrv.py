#!/usr/bin/env python3
"""The crate builds with the Rust version it declares (`rust-version` in
Cargo.toml), as far as this machine can tell without downloading a
toolchain:
  1. clippy's `incompatible_msrv` lint, which knows when each standard
     library and proc_macro item became stable, finds no use newer than the
     declared version (all targets, the crate's unit tests included);
  2. the oldest installed toolchain that is not older than the declared
     version builds the crate (the version used is printed: the closer to
     the declared one, the stronger the check);
  3. the README states the same version.

Usage: check_msrv.py --cargo CARGO --target-dir DIR
"""
import argparse
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[3]


def version(text):
    match = re.search(r"(\d+)\.(\d+)(?:\.(\d+))?", text)
    return tuple(int(part or 0) for part in match.groups()) if match else None


def run(args):
    return subprocess.run(args, capture_output=True, text=True, cwd=ROOT)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cargo", required=True)
    parser.add_argument("--target-dir", required=True)
    args = parser.parse_args()
    manifest = (ROOT / "Cargo.toml").read_text()
    declared_text = re.search(r'(?m)^rust-version\s*=\s*"([^"]+)"', manifest).group(1)
    declared = version(declared_text)
    failures = []

    out = run([args.cargo, "clippy", "--offline", "--all-targets", "--target-dir", args.target_dir,
               "--", "-D", "clippy::incompatible_msrv"])
    if out.returncode != 0:
        failures.append(f"clippy at rust-version {declared_text}:\n{out.stderr}")

    toolchains = []
    for line in run(["rustup", "toolchain", "list"]).stdout.splitlines():
        name = line.split()[0] if line.strip() else ""
        found = version(run(["rustc", f"+{name}", "--version"]).stdout) if name else None
        if found and found >= declared:
            toolchains.append((found, name))
    if not toolchains:
        failures.append(f"no installed toolchain is {declared_text} or newer")
    else:
        oldest, name = min(toolchains)
        out = run([args.cargo, f"+{name}", "build", "--offline", "--lib", "--target-dir", args.target_dir])
        print(f"declared {declared_text}; built with {name} ({'.'.join(map(str, oldest))}), "
              "the oldest toolchain installed")
        if out.returncode != 0:
            failures.append(f"cargo +{name} build:\n{out.stderr}")

    readme = (ROOT / "README.md").read_text()
    stated = set(re.findall(r"Rust (\d+\.\d+) or newer", readme))
    if stated != {declared_text}:
        failures.append(f"README.md states {sorted(stated) or 'no version'} ('Rust X.Y or newer'), "
                        f"Cargo.toml {declared_text}")
    print("\n".join(failures) or "no use of a newer Rust found")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
