#!/usr/bin/env python3
"""The crate's documentation as users get it from `cargo doc`: built with
rustdoc's warnings as errors, a page for each macro a runtime re-exports,
each entry attribute's page with its options and a complete example program
(an `async fn` under the attribute), each failing variant's page naming the
features to enable, and no page for the hidden select helpers.

Usage: check_docs.py --cargo CARGO --target-dir DIR
"""
import argparse
import html
import os
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[3]
ENTRY = {"main": "#[rillo::main", "main_rt": "#[rillo::main(flavor", "test": "#[rillo::test", "test_rt": "#[rillo::test"}
FAILING = ("main_fail", "test_fail")
OPTIONS = ("flavor", "worker_threads", "start_paused", "crate")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cargo", required=True)
    parser.add_argument("--target-dir", required=True)
    args = parser.parse_args()
    env = dict(os.environ, RUSTDOCFLAGS="-D warnings")
    out = subprocess.run([args.cargo, "doc", "--offline", "--no-deps", "--manifest-path", str(ROOT / "Cargo.toml"),
                          "--target-dir", args.target_dir], env=env, capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit("cargo doc failed:\n" + out.stderr)
    pages = pathlib.Path(args.target_dir) / "doc" / "rillo_macros"
    failures = []
    for name in list(ENTRY) + list(FAILING):
        page = pages / f"attr.{name}.html"
        if not page.is_file():
            failures.append(f"{name}: no page")
            continue
        text = page.read_text()
        content = text[text.find('id="main-content"'):]
        examples = [html.unescape(re.sub(r"<[^>]+>", "", block))
                    for block in re.findall(r'<pre class="rust rust-example-rendered">(.*?)</pre>', content, re.S)]
        if name in ENTRY:
            if 'id="options"' not in content or not all(f"<code>{o}" in content for o in OPTIONS):
                failures.append(f"{name}: the options {', '.join(OPTIONS)} are not all described")
            if not any(ENTRY[name] in e and "async fn" in e for e in examples):
                failures.append(f"{name}: no example program under {ENTRY[name]}")
        elif "rt-multi-thread" not in content:
            failures.append(f"{name}: does not name the features to enable")
    for hidden in ("select_priv_declare_output_enum", "select_priv_clean_pattern"):
        if (pages / f"macro.{hidden}.html").exists():
            failures.append(f"{hidden}: documented, though hidden")
    print("\n".join(failures) or f"{len(ENTRY) + len(FAILING)} macro pages as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
