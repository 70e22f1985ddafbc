#!/usr/bin/env python3
"""The plug-in inside the IDE's proc-macro server.

An IDE does not run the compiler to expand procedural macros: it loads the
plug-in into rust-analyzer's proc-macro server, the program
`libexec/rust-analyzer-proc-macro-srv` that every rustup toolchain ships,
and talks to it over standard input and output, one JSON request per line.
This builds the plug-in with cargo, starts that toolchain's server and asks
it for the protocol version, the plug-in's macros (names and kinds, in the
plug-in's order) and expansions of the entry attributes and the two select
helpers, checking the tokens and spans that come back; a helper that aborts
must come back as an error answer while the server goes on serving. All of
it runs in both span modes (`Id`: spans are token ids; `RustAnalyzer`: spans
are indices into a table of span records that travels with the trees).

Usage: proc_macro_srv.py [--cargo CARGO] [TARGET_DIR]
Fails (never skips) when the server is missing: it is part of the toolchain.
"""

import argparse
import itertools
import json
import os
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from flat_tree import Group, Ident, decode, encode, lex, to_text, tokens  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[3]
PROTOCOL_VERSION = 6  # the version whose tree encoding flat_tree.py speaks
MACROS = [
    ["main", "Attr"], ["main_rt", "Attr"], ["test", "Attr"], ["test_rt", "Attr"],
    ["main_fail", "Attr"], ["test_fail", "Attr"],
    ["select_priv_declare_output_enum", "FuncLike"], ["select_priv_clean_pattern", "FuncLike"],
]
RUNTIME = ("# [ allow ( clippy :: expect_used , clippy :: diverging_sub_expression ) ] { return rillo :: runtime :: "
           "Builder :: BUILDER . enable_all ( ) . build ( ) . expect ( \"Failed building the Runtime\" ) "
           ". block_on ( body ) ; }")


class Failure(Exception):
    pass


def build_plugin(cargo, target):
    """The plug-in's shared library, built by cargo from the root crate."""
    args = [cargo, "build", "--offline", "--quiet", "--message-format=json", "--manifest-path", str(ROOT / "Cargo.toml")]
    if target:
        args += ["--target-dir", target]
    out = subprocess.run(args, capture_output=True, text=True, cwd=ROOT)
    if out.returncode != 0:
        raise Failure("building the plug-in failed:\n" + out.stderr)
    for line in out.stdout.splitlines():
        message = json.loads(line)
        if message.get("reason") == "compiler-artifact" and message["target"]["name"] == "rillo_macros":
            for name in message["filenames"]:
                if name.endswith((".so", ".dylib", ".dll")):
                    return name
    raise Failure("cargo built no rillo_macros shared library")


def find_server(cargo):
    """The server of the toolchain that built the plug-in (a server loads
    only a plug-in built by its own rustc)."""
    rustc = os.environ.get("RUSTC") or str(pathlib.Path(cargo).with_name("rustc"))
    if not pathlib.Path(rustc).exists():
        rustc = "rustc"
    out = subprocess.run([rustc, "--print", "sysroot"], capture_output=True, text=True, cwd=ROOT)
    sysroot = out.stdout.strip()
    if out.returncode != 0 or not sysroot:
        raise Failure(f"`{rustc} --print sysroot` failed, so the toolchain's proc-macro server cannot be found:\n{out.stderr}")
    server = pathlib.Path(sysroot) / "libexec" / "rust-analyzer-proc-macro-srv"
    if not server.exists():
        raise Failure(f"{server} is missing: every rustup toolchain ships rust-analyzer's proc-macro server there "
                      f"(toolchain sysroot {sysroot!r}); without it the plug-in cannot be tried in the IDE")
    return server


class Server:
    """One server process; `request` sends a line and reads the answer."""

    def __init__(self, path):
        env = dict(os.environ, RUST_ANALYZER_INTERNALS_DO_NOT_USE="this is unstable")
        self.process = subprocess.Popen([str(path)], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True, env=env)

    def request(self, message):
        self.process.stdin.write(json.dumps(message) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            self.process.stdin.close()
            raise Failure(f"the server stopped on {json.dumps(message)[:200]}:\n{self.process.stderr.read()[-2000:]}")
        answer = json.loads(line)
        kind = next(iter(message))
        if kind == "ExpandMacro" and "ExpandMacroExtended" in answer:
            kind = "ExpandMacroExtended"
        if kind not in answer:
            raise Failure(f"a {kind} request got {line}")
        return answer[kind]

    def close(self):
        self.process.stdin.close()
        code = self.process.wait(timeout=30)
        if code != 0:
            raise Failure(f"the server exited with {code}: {self.process.stderr.read()[-2000:]}")


class Spans:
    """The spans of one request. Each token gets its own; `origin` maps a
    span of the answer back to the token it came from (None if new)."""

    def __init__(self, mode):
        self.mode = mode
        self.records = []
        self.call_site = self.new()

    def new(self):
        index = len(self.records)
        # Span records as a byte range (start, end) and three anchor/context
        # numbers, the range unique per token.
        self.records.append((100 * index, 100 * index + 7, 0, 0, 0))
        return index

    def table(self):
        return [number for record in self.records for number in record]

    def origin(self, span, answer_table):
        if self.mode == "Id":
            return span if span < len(self.records) else None
        record = tuple(answer_table[span * 5: span * 5 + 5])
        return self.records.index(record) if record in self.records else None


class Session:
    def __init__(self, server, plugin, mode):
        self.server, self.plugin, self.mode = server, plugin, mode

    def expand(self, name, body, attributes=None):
        """(answer stream, a function from its spans to the input spans) or
        (None, the error text)."""
        spans = Spans(self.mode)
        body_trees = lex(body, spans.new)
        request = {
            "lib": self.plugin,
            "env": [["CARGO_PKG_NAME", "rillo-ide-check"]],
            "current_dir": str(ROOT),
            "macro_body": encode(body_trees, spans.call_site),
            "macro_name": name,
            "has_global_spans": {"def_site": spans.call_site, "call_site": spans.call_site,
                                 "mixed_site": spans.call_site},
        }
        if attributes is not None:
            request["attributes"] = encode(lex(attributes, spans.new), spans.call_site)
        if self.mode == "RustAnalyzer":
            request["span_data_table"] = spans.table()
        answer = self.server.request({"ExpandMacro": request})
        if "Err" in answer:
            return None, answer["Err"]
        if "Ok" not in answer:
            raise Failure(f"{name}: an answer neither Ok nor Err: {answer}")
        tree, table = answer["Ok"], None
        if self.mode == "RustAnalyzer":
            tree, table = tree["tree"], tree["span_data_table"]
        return decode(tree), (body_trees, spans, table)


def expect(condition, what):
    if not condition:
        raise Failure(what)


def check_protocol(server, plugin):
    version = server.request({"ApiVersionCheck": {}})
    expect(version == PROTOCOL_VERSION,
           f"the server speaks protocol version {version}; this test encodes trees for version "
           f"{PROTOCOL_VERSION} (see flat_tree.py)")
    listed = server.request({"ListMacros": {"dylib_path": plugin}})
    expect(listed == {"Ok": MACROS}, f"ListMacros answered {listed}, expected {MACROS}")
    missing = server.request({"ListMacros": {"dylib_path": plugin + ".missing"}})
    expect("Err" in missing, f"a missing library listed as {missing}")


def ident_spans(stream):
    return {tree.text: tree.span for tree in tokens(stream) if isinstance(tree, Ident)}


def check_kept_spans(name, output, context, names):
    """The identifiers `names` of the input come out with their own spans."""
    body, spans, table = context
    given = ident_spans(body)
    got = {}
    for tree in tokens(output):
        if isinstance(tree, Ident) and tree.text in names:
            got.setdefault(tree.text, set()).add(spans.origin(tree.span, table))
    for text in names:
        expect(got.get(text) == {given[text]},
               f"{name}: `{text}` came out with spans {got.get(text)} (input token {given[text]})")


def check_entries(session):
    cases = [
        ("main", "", "async fn main() { let x = 1; }", ["main", "x"],
         "fn main ( ) { let body = async { let x = 1 ; } ; " + RUNTIME.replace("BUILDER", "new_multi_thread ( )") + " }"),
        ("main", 'flavor = "current_thread"', "async fn main() { work(); }", ["main", "work"],
         "fn main ( ) { let body = async { work ( ) ; } ; " + RUNTIME.replace("BUILDER", "new_current_thread ( )") + " }"),
        ("test", "", "async fn adds() { assert(x); }", ["adds", "assert", "x"],
         "# [ :: core :: prelude :: v1 :: test ] fn adds ( ) { let body = async { assert ( x ) ; } ; rillo :: pin ! ( body ) ; "
         "let body : :: std :: pin :: Pin < & mut dyn :: std :: future :: Future < Output = ( ) >> = body ; "
         + RUNTIME.replace("BUILDER", "new_current_thread ( )") + " }"),
        ("test", 'flavor = "multi_thread", worker_threads = 2', "async fn t() -> Result<(), E> { Ok(()) }",
         ["t", "E", "Ok"],
         "# [ :: core :: prelude :: v1 :: test ] fn t ( ) -> Result < ( ) , E > { let body = async { Ok ( ( ) ) } ; "
         "rillo :: pin ! ( body ) ; let body : :: std :: pin :: Pin < & mut dyn :: std :: future :: Future < Output = "
         "Result < ( ) , E > >> = body ; "
         + RUNTIME.replace("BUILDER", "new_multi_thread ( ) . worker_threads ( 2usize )") + " }"),
    ]
    for name, attributes, body, kept, expected in cases:
        output, context = session.expand(name, body, attributes)
        expect(output is not None, f"#[{name}({attributes})] {body}: error answer {context!r}")
        expect(to_text(output) == expected, f"#[{name}({attributes})] {body} expanded to\n  {to_text(output)}\nexpected\n  {expected}")
        check_kept_spans(name, output, context, kept)
    # An attribute's own errors are compile errors in an expansion, so the
    # IDE keeps the function (and its names) while showing the error.
    output, context = session.expand("main", "fn main() { run(); }", "")
    expect(output is not None, f"#[main] on a function without async: error answer {context!r}")
    expect(to_text(output).endswith(':: core :: compile_error ! { "the `async` keyword is missing from the function declaration" }'),
           f"#[main] on a function without async gave {to_text(output)}")
    check_kept_spans("main", output, context, ["main", "run"])


def check_select_helpers(session):
    output, context = session.expand("select_priv_declare_output_enum", "(_ _ _)")
    expected = ("pub ( super ) enum Out < _0 , _1 , _2 > { _0 ( _0 ) , _1 ( _1 ) , _2 ( _2 ) , Disabled , } "
                "pub ( super ) type Mask = u8 ;")
    expect(output is not None and to_text(output) == expected,
           f"select_priv_declare_output_enum (_ _ _) gave {to_text(output) if output else context}")
    _, spans, table = context
    for tree in tokens(output):
        for span in ([tree.open, tree.close] if isinstance(tree, Group) else [tree.span]):
            expect(spans.origin(span, table) == spans.call_site, f"output enum token {tree} not at the call site")

    output, context = session.expand("select_priv_clean_pattern", "(ref a, mut b, &mut c, Some(ref mut d), e @ ref f)")
    expected = "( a , b , & c , Some ( d ) , e @ f )"
    expect(output is not None and to_text(output) == expected,
           f"select_priv_clean_pattern gave {to_text(output) if output else context}, expected {expected}")
    check_kept_spans("select_priv_clean_pattern", output, context, ["a", "b", "c", "d", "e", "f", "Some"])

    # An abort is an error answer for that call only: the next call on the
    # same server is served.
    output, error = session.expand("select_priv_declare_output_enum", "(" + " _" * 65 + ")")
    expect(output is None and "up to 64 branches supported" in error,
           f"65 branches: {to_text(output) if output else error}")
    output, error = session.expand("select_priv_declare_output_enum", "")
    expect(output is None and "unexpected macro input" in error, f"no input: {to_text(output) if output else error}")
    output, context = session.expand("select_priv_declare_output_enum", "{" + " _" * 64 + "}")
    expect(output is not None and to_text(output).endswith("Disabled , } pub ( super ) type Mask = u64 ;"),
           f"64 branches after the aborts: {to_text(output) if output else context}")
    output, error = session.expand("no_such_macro", "x")
    expect(output is None, f"an unknown macro expanded to {output}")
    output, _ = session.expand("select_priv_clean_pattern", "ref last")
    expect(output is not None and to_text(output) == "last", "the server stopped serving after the error answers")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cargo", default="cargo")
    parser.add_argument("target_dir", nargs="?")
    args = parser.parse_args()
    try:
        server_path = find_server(args.cargo)
        plugin = build_plugin(args.cargo, args.target_dir)
        for mode in ("Id", "RustAnalyzer"):
            server = Server(server_path)
            try:
                check_protocol(server, plugin)
                answer = server.request({"SetConfig": {"span_mode": mode}})
                expect(answer == {"span_mode": mode}, f"SetConfig {mode} answered {answer}")
                session = Session(server, plugin, mode)
                check_entries(session)
                check_select_helpers(session)
            finally:
                if server.process.poll() is None:
                    server.close()
            print(f"span mode {mode}: ok")
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    print(f"{plugin} loads and expands in {server_path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
