#!/usr/bin/env python3
"""The plug-in inside the IDE's proc-macro server.

An IDE does not run the compiler to expand procedural macros: it loads the
plug-in into rust-analyzer's proc-macro server, the program
`libexec/rust-analyzer-proc-macro-srv` that every rustup toolchain ships,
and talks to it over standard input and output, one JSON request per line.
This builds the plug-in with cargo's toolchain, starts that toolchain's
server and asks it for the protocol version, the plug-in's macros (names and
kinds, in the plug-in's order) and expansions of the entry attributes and
the two select helpers, checking the tokens and spans that come back; a
helper that aborts must come back as an error answer while the server goes
on serving. Every golden case (tests/data) and every UI case's input
(tests/e2e/ui) then goes through the server and must come back as
rillo-expand expands it, token for token, spans included (expansions.py);
and so do tokens that only rustc makes (identifiers it recovers from its
lexer's errors, nesting past the lexer's bound). All of it runs in both span
modes (`Id`: spans are token ids; `RustAnalyzer`: spans are indices into a
table of span records that travels with the trees).

Usage: proc_macro_srv.py --expand RILLO_EXPAND --lexer-dump LEXER_DUMP
                          [--cargo CARGO | --toolchain NAME] [TARGET_DIR]
(--toolchain: the cargo of that rustup toolchain.)
Fails (never skips) when the server is missing: it is part of the toolchain.
"""

import argparse
import json
import os
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import expansions  # noqa: E402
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


def toolchain(cargo):
    """The rustc and the sysroot of cargo's toolchain: RUSTC when set (cargo
    runs it), else the rustc beside cargo, else the one on PATH; then that
    toolchain's own rustc in its sysroot, so that a rustup proxy, which
    picks a toolchain of its own, plays no part."""
    found = shutil.which(cargo)
    beside = pathlib.Path(found).with_name("rustc") if found else None
    rustc = os.environ.get("RUSTC") or (str(beside) if beside and beside.exists() else "rustc")
    out = subprocess.run([rustc, "--print", "sysroot"], capture_output=True, text=True, cwd=ROOT)
    sysroot = out.stdout.strip()
    if out.returncode != 0 or not sysroot:
        raise Failure(f"`{rustc} --print sysroot` failed, so the toolchain's proc-macro server cannot be found:\n{out.stderr}")
    own = pathlib.Path(sysroot) / "bin" / "rustc"
    return (str(own) if own.exists() else rustc), sysroot


def rustup_cargo(name):
    """The cargo of rustup's toolchain `name` itself, not rustup's proxy."""
    out = subprocess.run(["rustup", "which", "--toolchain", name, "cargo"], capture_output=True, text=True)
    if out.returncode != 0 or not out.stdout.strip():
        raise Failure(f"rustup has no toolchain {name!r} (rustup toolchain install {name}):\n{out.stderr}")
    return out.stdout.strip()


def build_plugin(cargo, rustc, target):
    """The plug-in's shared library, built by cargo with `rustc` from the
    root crate (a server loads only a plug-in built by its own rustc)."""
    args = [cargo, "build", "--offline", "--quiet", "--message-format=json", "--manifest-path", str(ROOT / "Cargo.toml")]
    if target:
        args += ["--target-dir", target]
    out = subprocess.run(args, capture_output=True, text=True, cwd=ROOT, env=dict(os.environ, RUSTC=rustc))
    if out.returncode != 0:
        raise Failure("building the plug-in failed:\n" + out.stderr)
    for line in out.stdout.splitlines():
        message = json.loads(line)
        if message.get("reason") == "compiler-artifact" and message["target"]["name"] == "rillo_macros":
            for name in message["filenames"]:
                if name.endswith((".so", ".dylib", ".dll")):
                    return name
    raise Failure("cargo built no rillo_macros shared library")


def find_server(sysroot):
    """The server of the toolchain that builds the plug-in."""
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

    def expand_trees(self, name, item, args=None):
        """expansions.expand on this session's server."""
        return expansions.expand(self.server, self.plugin, ROOT, self.mode, name, item, args)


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
    """Each identifier's text with the spans it has in `stream`."""
    spans = {}
    for tree in tokens(stream):
        if isinstance(tree, Ident):
            spans.setdefault(tree.text, set()).add(tree.span)
    return spans


def check_kept_spans(name, output, context, names):
    """The identifiers `names` of the input come out with their own spans,
    each of them."""
    body, spans, table = context
    given = ident_spans(body)
    got = {}
    for tree in tokens(output):
        if isinstance(tree, Ident) and tree.text in names:
            got.setdefault(tree.text, set()).add(spans.origin(tree.span, table))
    for text in names:
        expect(got.get(text) == given[text],
               f"{name}: `{text}` came out with spans {got.get(text)} (input tokens {given[text]})")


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


class CaseSession:
    """What expansions.check_case asks of a session."""

    def __init__(self, session):
        self.session = session

    def expand(self, name, item, args):
        return self.session.expand_trees(name, item, args)


def check_expansions(session, tools):
    """Every golden and UI case through the server, as rillo-expand expands
    it; a case that does not lex cannot reach the server (the cases rustc
    alone can make are check_compiler_tokens')."""
    compared, unlexed, mismatches = 0, [], []
    for path in expansions.cases(str(ROOT)):
        name = os.path.relpath(path, ROOT)
        try:
            if expansions.check_case(path, tools, CaseSession(session)):
                compared += 1
            else:
                unlexed.append(name)
        except expansions.Mismatch as mismatch:
            mismatches.append(f"{name}: {mismatch}")
    expect(not mismatches, f"{len(mismatches)} cases expand otherwise in the server:\n" + "\n".join(mismatches))
    expect(compared > 0, "no case compared")
    print(f"  {compared} cases expand as rillo-expand expands them; {len(unlexed)} do not lex: {', '.join(unlexed)}")


def nested(opening, closing, depth, inside):
    return opening * depth + inside + closing * depth


def check_compiler_tokens(session):
    """Input that only the compiler makes: identifiers recovered from its
    lexer's errors in the signature, a body read tree by tree (a joint `;`)
    and the select helpers, each handed back with its own span; arguments
    nested past the bound (an argument error, the function still
    rewritten) and a body holding such nesting (expanded as any other)."""
    current = RUNTIME.replace("BUILDER", "new_current_thread ( )")
    pin = ("rillo :: pin ! ( body ) ; let body : :: std :: pin :: Pin < & mut dyn :: std :: future :: Future < "
           "Output = ( ) >> = body ; ")
    cases = [
        ("main", 'flavor = "current_thread"', "pub async fn run(r#crate: u8) {}", ["crate"],
         "pub fn run ( r#crate : u8 ) { let body = async { } ; " + current + " }"),
        ("test", "", "async fn t<'1a>(_x: &'1a u8) {}", ["1a", "_x"],
         "# [ :: core :: prelude :: v1 :: test ] fn t < '1a > ( _x : & '1a u8 ) { let body = async { } ; " + pin
         + current + " }"),
        ("main", 'flavor = "current_thread"', "pub async fn step() { let r#self = 1;; }", ["self"],
         "pub fn step ( ) { let body = async { let r#self = 1 ; ; } ; " + current + " }"),
        ("main", "", "async fn main() { unit!" + nested("[", "]", 2100, "") + ";; }", ["unit"],
         "fn main ( ) { let body = async { unit ! " + nested("[ ", "] ", 2100, "") + "; ; } ; "
         + RUNTIME.replace("BUILDER", "new_multi_thread ( )") + " }"),
        ("main", "worker_threads = " + nested("(", ")", 2100, "1"), "async fn main() { run(); }", ["run"],
         "fn main ( ) { let body = async { run ( ) ; } ; " + current + " } :: core :: compile_error ! { "
         "\"this group is nested deeper than 2048 groups, more than rillo's macros take\" }"),
    ]
    for name, attributes, body, kept, expected in cases:
        output, context = session.expand(name, body, attributes)
        what = f"#[{name}({attributes[:40]})] {body[:80]}"
        expect(output is not None, f"{what}: error answer {context!r}")
        expect(to_text(output) == expected, f"{what} expanded to\n  {to_text(output)[:400]}\nexpected\n  {expected[:400]}")
        check_kept_spans(name, output, context, kept)
        raws = {tree.text: tree.raw for tree in tokens(output) if isinstance(tree, Ident)}
        given = {tree.text: tree.raw for tree in tokens(context[0]) if isinstance(tree, Ident)}
        expect(all(raws[text] == given[text] for text in kept), f"{what}: an identifier lost or gained its r#")

    output, context = session.expand("select_priv_clean_pattern", "(ref r#self, mut r#_, r#crate)")
    expect(output is not None and to_text(output) == "( r#self , r#_ , r#crate )",
           f"select_priv_clean_pattern gave {to_text(output) if output else context}")
    check_kept_spans("select_priv_clean_pattern", output, context, ["self", "_", "crate"])
    output, context = session.expand("select_priv_declare_output_enum", "(r#crate '1a r#Self)")
    expect(output is not None and "_2 ( _2 )" in to_text(output),
           f"select_priv_declare_output_enum gave {to_text(output) if output else context}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cargo", default="cargo")
    parser.add_argument("--toolchain", help="a rustup toolchain, whose cargo is then used")
    parser.add_argument("--expand", required=True, help="rillo-expand")
    parser.add_argument("--lexer-dump", required=True, help="tests/lexer_diff's lexer_dump")
    parser.add_argument("target_dir", nargs="?")
    args = parser.parse_args()
    # The deepest cases nest some 2100 groups; each takes a few frames.
    sys.setrecursionlimit(20000)
    tools = expansions.Tools(args.expand, args.lexer_dump)
    try:
        if args.toolchain:
            args.cargo = rustup_cargo(args.toolchain)
        rustc, sysroot = toolchain(args.cargo)
        server_path = find_server(sysroot)
        plugin = build_plugin(args.cargo, rustc, args.target_dir)
        for mode in ("Id", "RustAnalyzer"):
            server = Server(server_path)
            try:
                check_protocol(server, plugin)
                answer = server.request({"SetConfig": {"span_mode": mode}})
                expect(answer == {"span_mode": mode}, f"SetConfig {mode} answered {answer}")
                session = Session(server, plugin, mode)
                check_entries(session)
                check_select_helpers(session)
                check_compiler_tokens(session)
                check_expansions(session, tools)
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
