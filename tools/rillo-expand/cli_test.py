#!/usr/bin/env python3
"""Runs rillo-expand in each of its modes and checks output and exit status.

Usage: cli_test.py PATH_TO_RILLO_EXPAND
"""
import os
import pathlib
import pty
import re
import subprocess
import sys
import tempfile

EXPAND = os.path.abspath(sys.argv[1])
failures = []

MAIN_MESSAGE = "The #[rillo::main] macro requires rt or rt-multi-thread."
TEST_MESSAGE = "The #[rillo::test] macro requires rt or rt-multi-thread."


def run(*args, stdin="", cwd=None):
    result = subprocess.run([EXPAND, *args], input=stdin.encode(), capture_output=True, cwd=cwd)
    return result.returncode, result.stdout.decode(), result.stderr.decode()


def run_on_terminal(*args, typed=None, cwd=None):
    """Runs the tool with a terminal (a pseudo-terminal) as standard input;
    TYPED, when given, is typed on it and ended with Ctrl-D. Standard output
    and error stay pipes. A tool still waiting after 10 s is killed: status
    None."""
    master, slave = pty.openpty()
    try:
        proc = subprocess.Popen([EXPAND, *args], stdin=slave, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                cwd=cwd)
        os.close(slave)
        if typed is not None:
            os.write(master, typed.encode() + b"\x04")
        try:
            out, err = proc.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            out, err = proc.communicate()
            return None, out.decode(), err.decode()
        return proc.returncode, out.decode(), err.decode()
    finally:
        os.close(master)


def check(name, condition, detail=""):
    if not condition:
        failures.append(f"{name}: {detail}")


def compile_error_trees(message):
    return ("punct : joint call_site\npunct : alone call_site\nident core call_site\n"
            "punct : joint call_site\npunct : alone call_site\nident compile_error call_site\n"
            "punct ! alone call_site\ngroup {} call_site\n"
            f"  literal \"{message}\" call_site\n")


# --help: an example of each mode, exit 0.
status, out, _ = run("--help")
check("help", status == 0 and "--macro main --args" in out and "--tokens --macro" in out
      and "rillo-expand src/main.rs" in out and "select_priv_declare_output_enum" in out, out)

# --version: the package version of Cargo.toml beside the tool's sources, which
# the CMake and the cargo builds both print.
manifest = (pathlib.Path(__file__).resolve().parent / "Cargo.toml").read_text()
version = re.search(r'(?m)^version = "([^"]+)"$', manifest).group(1)
for flag in ("--version", "-V"):
    status, out, err = run(flag)
    check(flag, (status, out, err) == (0, f"rillo-expand {version}\n", ""), f"{status} {out!r} {err!r}")

# The --help example of the select helper expands to as many branches as the
# text beside it says.
status, out, _ = run("--help")
example = re.search(r"echo '([^']*)' \| rillo-expand --macro select_priv_declare_output_enum -\n(.*?)\n  \S",
                    out, re.S)
said = re.search(r"is (one|two|three|four)\s+branch", example.group(2)) if example else None
if not said:
    check("help select example", False, out)
else:
    status, expanded, err = run("--macro", "select_priv_declare_output_enum", "-", stdin=example.group(1))
    variants = re.findall(r"\b_\d+\(", expanded)
    expected = ["one", "two", "three", "four"].index(said.group(1)) + 1
    check("help select example", status == 0 and len(variants) == expected,
          f"{example.group(1)!r}: the help says {said.group(1)} branches, the output {expanded!r} {err}")

# On a terminal and without a file, the usage (exit 4, nothing on standard
# output) instead of waiting for input; `-` or a file are read as ever.
for args in ((), ("--tokens",), ("--macro", "main")):
    status, out, err = run_on_terminal(*args)
    check(f"terminal, no file, {' '.join(args) or 'no options'}",
          status == 4 and out == "" and err.startswith("usage: rillo-expand ") and "no input" in err,
          f"status {status} (None: still waiting) {out!r} {err!r}")
status, out, err = run_on_terminal("--macro", "test_fail", "-", typed="async fn f() {}\n")
check("terminal, -", status == 1 and out == f"::core::compile_error!{{ \"{TEST_MESSAGE}\" }}\n",
      f"status {status} (None: still waiting) {out!r} {err!r}")
with tempfile.TemporaryDirectory() as tmp:
    with open(os.path.join(tmp, "f.rs"), "w") as f:
        f.write("fn f() {}\n")
    status, out, err = run_on_terminal("f.rs", cwd=tmp)
    check("terminal, a file", (status, out, err) == (0, "fn f() {}\n", ""),
          f"status {status} (None: still waiting) {out!r} {err!r}")

# --tokens --macro main_fail: exactly the eight compile-error trees, all at the
# call site, whatever the item and the arguments; exit 1 with the error shown.
for macro, message in (("main_fail", MAIN_MESSAGE), ("test_fail", TEST_MESSAGE)):
    status, out, err = run("--tokens", "--macro", macro, "--args", "flavor = \"multi_thread\"",
                           stdin="/// doc\nasync fn main() { body(); }\n")
    check(f"{macro} tokens", out == compile_error_trees(message), out)
    check(f"{macro} status", status == 1, str(status))
    check(f"{macro} stderr", err.startswith(f"error: {message}\n") and "call site" in err, err)

# Printed as source; `-` is standard input.
status, out, _ = run("--macro", "test_fail", "-", stdin="fn t() {}")
check("source output", out == f"::core::compile_error!{{ \"{TEST_MESSAGE}\" }}\n" and status == 1, out)

# Lexical errors exit 2 and say where.
status, _, err = run("--macro", "main_fail", stdin="fn f() {\n  let x = 'ab';\n}\n")
check("lex error", status == 2 and "character literal may only contain one codepoint" in err
      and "--> <stdin>:2:11" in err and "2 |   let x = 'ab';" in err, f"{status} {err}")
status, _, err = run("--macro", "main_fail", "--args", "a = )", stdin="fn f() {}")
check("args lex error", status == 2 and "--> <args>:1:5" in err, f"{status} {err}")

# Usage errors exit 4.
status, _, err = run("--macro", "no_such_macro", stdin="")
check("unknown macro", status == 4 and "main_fail" in err and "test_fail" in err, f"{status} {err}")
status, _, err = run("--args", "x", stdin="")
check("args without macro", status == 4, f"{status} {err}")
# An unreadable input says why, in the system's words.
for path, reason in (("/nonexistent/file.rs", "No such file or directory"), ("/", "Is a directory")):
    status, _, err = run(path)
    check(f"unreadable {path}", status == 4 and f"cannot read {path}: {reason}" in err, f"{status} {err}")
status, _, err = run("--bogus")
check("unknown option", status == 4, f"{status} {err}")

# Whole-file mode: a file without rillo attributes comes back as written;
# an annotated item (from its doc comment on) is replaced, the rest kept.
with tempfile.TemporaryDirectory() as tmp:
    plain = "// comment kept\nfn a() { /* here too */ }\n\n#[test]\nfn b() {}\n"
    with open(os.path.join(tmp, "plain.rs"), "w") as f:
        f.write(plain)
    status, out, err = run("plain.rs", cwd=tmp)
    check("file unchanged", status == 0 and out == plain and err == "", f"{status} {out!r} {err}")

    annotated = ("fn before() {} // stays\n\n/// doc\n#[rillo::main_fail(worker_threads = 2)]\n#[inline]\n"
                 "async fn main() {\n}\nfn after() {}\n")
    with open(os.path.join(tmp, "annotated.rs"), "w") as f:
        f.write(annotated)
    status, out, err = run("annotated.rs", cwd=tmp)
    expected = f"fn before() {{}} // stays\n\n::core::compile_error!{{ \"{MAIN_MESSAGE}\" }}\nfn after() {{}}\n"
    check("file expanded", out == expected, repr(out))
    check("file status", status == 1, str(status))
    check("file stderr points at the attribute",
          err == (f"error: {MAIN_MESSAGE}\n --> annotated.rs:4:1\n  |\n"
                  "4 | #[rillo::main_fail(worker_threads = 2)]\n  | " + "^" * 39 + "\n"), err)

    status, out, _ = run("--tokens", "annotated.rs", cwd=tmp)
    check("file tokens", out.startswith("ident fn 1:1-1:3\nident before 1:4-1:10\n") and
          compile_error_trees(MAIN_MESSAGE) in out and out.endswith("ident after 8:4-8:9\ngroup () 8:9-8:11\n"
                                                                      "group {} 8:12-8:14\n"), out)

# A function-like macro that panics exits 3 with its message (when the table
# has one).
status, _, err = run("--macro", "select_priv_declare_output_enum", stdin="x")
if status != 4:
    check("panic", status == 3 and "unexpected macro input" in err, f"{status} {err}")

for failure in failures:
    print(failure)
print("rillo-expand CLI:", "ok" if not failures else f"{len(failures)} failures")
sys.exit(1 if failures else 0)
