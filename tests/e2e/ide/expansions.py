"""The proc-macro server's expansions against rillo-expand's, token for
token, spans included.

A case is a Rust file run as the golden runner runs it (tests/data): with
the `// rillo-expand: --macro NAME [--args TEXT]` of its first line, one macro
on the whole file; without it, every item carrying `#[rillo::NAME]` or
`#[rillo::NAME(...)]` expanded in place (rillo-expand's whole-file mode,
rebuilt here over the file's tokens). The tokens the server gets are those
of the lexer (`lexer_dump`, with the spans of every token and delimiter),
each with a span of its own; its answer's spans are traced back to them and
printed as `rillo-expand --tokens` prints them.

The server has no span for a whole group: a group's span, as a macro reads
it, is its closing delimiter's (found by running it). So rillo-expand's span
of a whole input group is compared as that group's closing delimiter.
"""

import os
import shlex
import subprocess
import tempfile

from flat_tree import (BRACE, BRACKET, INVISIBLE, PARENTHESIS, Group, Ident, Literal, Punct, decode, encode,
                       literal_of, literal_source)
from token_dump import Tree, dump, parse

HEADER = "// rillo-expand:"
DELIMITERS = {"()": PARENTHESIS, "{}": BRACE, "[]": BRACKET, "none": INVISIBLE}
DELIMITER_NAMES = {code: name for name, code in DELIMITERS.items()}
ATTRIBUTE_MACROS = ("main", "main_rt", "test", "test_rt", "main_fail", "test_fail")
EXIT_LEX_ERROR, EXIT_PANIC = 2, 3


class Mismatch(Exception):
    pass


class Origins:
    """The spans of one request, one per token and per delimiter, each
    standing for the span text of that token (the call site's is
    `call_site`). In span mode RustAnalyzer a span is a record of a table;
    record `i` covers the bytes 10 i to 10 i + 5."""

    def __init__(self, mode):
        self.mode = mode
        self.texts = []
        self.call_site = self.new("call_site")

    def new(self, text):
        self.texts.append(text)
        return len(self.texts) - 1

    def table(self):
        return [number for i in range(len(self.texts)) for number in (10 * i, 10 * i + 5, 0, 0, 0)]

    def text(self, span, answer_table):
        if self.mode == "RustAnalyzer":
            record = answer_table[span * 5: span * 5 + 5]
            if len(record) != 5 or record[0] % 10 or record[1:] != [record[0] + 5, 0, 0, 0]:
                return f"<a span of no input token: {record}>"
            span = record[0] // 10
        return self.texts[span] if 0 <= span < len(self.texts) else f"<a span of no input token: {span}>"


def to_flat(trees, origins):
    out = []
    for tree in trees:
        if tree.kind == "group":
            out.append(Group(DELIMITERS[tree.text], origins.new(tree.open), origins.new(tree.close),
                             to_flat(tree.trees, origins)))
        elif tree.kind == "ident":
            raw = tree.text.startswith("r#")
            out.append(Ident(tree.text[2:] if raw else tree.text, origins.new(tree.span), raw))
        elif tree.kind == "punct":
            out.append(Punct(tree.text, tree.joint, origins.new(tree.span)))
        else:
            out.append(literal_of(tree.text, origins.new(tree.span)))
    return out


def from_flat(trees, origins, table):
    out = []
    for tree in trees:
        if isinstance(tree, Group):
            out.append(Tree("group", DELIMITER_NAMES[tree.delimiter], origins.text(tree.close, table),
                            trees=from_flat(tree.trees, origins, table)))
        elif isinstance(tree, Ident):
            out.append(Tree("ident", ("r#" if tree.raw else "") + tree.text, origins.text(tree.span, table)))
        elif isinstance(tree, Punct):
            out.append(Tree("punct", tree.ch, origins.text(tree.span, table), joint=tree.joint))
        else:
            out.append(Tree("literal", literal_source(tree), origins.text(tree.span, table)))
    return out


def expand(server, plugin, root, mode, macro, item, args=None):
    """The server's answer for `macro` on `item` (and, for an attribute,
    `args`), as trees with span texts, or None and its error."""
    origins = Origins(mode)
    request = {
        "lib": plugin,
        "env": [["CARGO_PKG_NAME", "rillo-ide-check"]],
        "current_dir": str(root),
        "macro_body": encode(to_flat(item, origins), origins.call_site),
        "macro_name": macro,
        "has_global_spans": {"def_site": origins.call_site, "call_site": origins.call_site,
                             "mixed_site": origins.call_site},
    }
    if args is not None:
        request["attributes"] = encode(to_flat(args, origins), origins.call_site)
    if mode == "RustAnalyzer":
        request["span_data_table"] = origins.table()
    answer = server.request({"ExpandMacro": request})
    if "Err" in answer:
        return None, answer["Err"]
    tree, table = answer["Ok"], None
    if mode == "RustAnalyzer":
        tree, table = tree["tree"], tree["span_data_table"]
    return from_flat(decode(tree), origins, table), None


# rillo-expand's whole-file mode (tools/rillo-expand/file_mode.cpp) over
# the trees of a file: an item runs from its first outer attribute to the
# first top-level brace group or `;`; inline modules are walked into.

def is_punct(tree, ch):
    return tree.kind == "punct" and tree.text == ch


def is_word(tree, word):
    return tree.kind == "ident" and tree.text == word


def rillo_attribute(body):
    """(macro, arguments) that an attribute's `[…]` contents name, or None."""
    if len(body) not in (4, 5) or not (is_word(body[0], "rillo") and is_punct(body[1], ":") and body[1].joint
                                       and is_punct(body[2], ":") and body[3].text in ATTRIBUTE_MACROS
                                       and body[3].kind == "ident"):
        return None
    if len(body) == 5:
        if body[4].kind != "group" or body[4].text != "()":
            return None
        return body[3].text, body[4].trees
    return body[3].text, []


def expand_items(trees, run):
    out = []
    i, n = 0, len(trees)
    while i < n:
        start = i
        if i + 2 < n and is_punct(trees[i], "#") and is_punct(trees[i + 1], "!") and trees[i + 2].kind == "group":
            out += trees[i:i + 3]
            i += 3
            continue
        attribute, found = None, None
        while i + 1 < n and is_punct(trees[i], "#") and trees[i + 1].kind == "group" and trees[i + 1].text == "[]":
            if found is None:
                found = rillo_attribute(trees[i + 1].trees)
                attribute = i if found else None
            i += 2
        while i < n:
            tree = trees[i]
            i += 1
            if is_punct(tree, ";") or (tree.kind == "group" and tree.text == "{}"):
                break
        if found:
            macro, args = found
            out += run(macro, args, [tree for k, tree in enumerate(trees[start:i], start)
                                     if k not in (attribute, attribute + 1)])
            continue
        out += trees[start:i - 1]
        last = trees[i - 1]
        if (last.kind == "group" and last.text == "{}" and i - 1 >= start + 2 and is_word(trees[i - 3], "mod")
                and trees[i - 2].kind == "ident"):
            last = Tree("group", "{}", last.span, open=last.open, close=last.close,
                        trees=expand_items(last.trees, run))
        out.append(last)
    return out


def closing_spans(trees, spans=None):
    """Every group's whole span text mapped to its closing delimiter's."""
    spans = {} if spans is None else spans
    for tree in trees:
        if tree.kind == "group":
            spans[tree.span] = tree.close
            closing_spans(tree.trees, spans)
    return spans


def as_closing(trees, spans):
    """`trees` with each whole span of `spans` replaced (in place)."""
    for tree in trees:
        tree.span = spans.get(tree.span, tree.span)
        as_closing(tree.trees, spans)
    return trees


class Tools:
    def __init__(self, expand_path, lexer_dump):
        self.expand_path, self.lexer_dump = os.path.abspath(expand_path), os.path.abspath(lexer_dump)

    def lex(self, path):
        """The file's trees with every span, or None when it does not lex."""
        run = subprocess.run([self.lexer_dump, path], capture_output=True, text=True)
        return parse(run.stdout) if run.returncode == 0 else None

    def lex_text(self, text):
        with tempfile.NamedTemporaryFile("w", suffix=".rs", delete=False, encoding="utf-8") as f:
            f.write(text)
        try:
            return self.lex(f.name)
        finally:
            os.unlink(f.name)

    def rillo_expand(self, path, options):
        return subprocess.run([self.expand_path, "--tokens", *options, os.path.basename(path)],
                              cwd=os.path.dirname(path), capture_output=True, text=True)


def header_options(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        first = f.readline().rstrip("\n")
    return shlex.split(first[len(HEADER):]) if first.startswith(HEADER) else []


def check_case(path, tools, session):
    """Raises Mismatch when the server's answer differs from rillo-expand's;
    False when the case does not lex (the lexer and rillo-expand both refuse
    it, and nothing can reach the server), True otherwise."""
    options = header_options(path)
    expected = tools.rillo_expand(path, options)
    macro = options[options.index("--macro") + 1] if "--macro" in options else None
    args_text = options[options.index("--args") + 1] if "--args" in options else ""
    item = tools.lex(path)
    args = tools.lex_text(args_text) if macro in ATTRIBUTE_MACROS else []
    if item is None or args is None:
        if expected.returncode != EXIT_LEX_ERROR:
            raise Mismatch(f"the lexer refuses it, but rillo-expand exits {expected.returncode}")
        return False

    def run(name, attribute_args, trees):
        output, error = session.expand(name, trees, attribute_args if name in ATTRIBUTE_MACROS else None)
        if output is None:
            raise Mismatch(f"#[{name}] answered an error: {error}")
        return output

    if macro is None:
        actual = expand_items(item, run)
    else:
        actual, error = session.expand(macro, item, args if macro in ATTRIBUTE_MACROS else None)
        if expected.returncode == EXIT_PANIC:
            message = expected.stderr.split("= help: message: ", 1)[-1].strip()
            if actual is not None or message not in error:
                raise Mismatch(f"rillo-expand panics with {message!r}; the server answered "
                               f"{dump(actual) if actual is not None else error!r}")
            return True
        if actual is None:
            raise Mismatch(f"the server answered an error: {error}")
    # The file's own trees around the expansions carry whole spans too.
    spans = closing_spans(item, closing_spans(args))
    want = dump(as_closing(parse(expected.stdout), spans))
    got = dump(as_closing(actual, spans))
    if got != want:
        raise Mismatch(first_difference(want, got))
    return True


def first_difference(want, got):
    want_lines, got_lines = want.splitlines(), got.splitlines()
    for number, (a, b) in enumerate(zip(want_lines, got_lines), 1):
        if a != b:
            return f"token line {number}: rillo-expand has\n    {a}\n  the server\n    {b}"
    return (f"rillo-expand gives {len(want_lines)} token lines, the server {len(got_lines)}; first extra: "
            f"{(want_lines + got_lines)[min(len(want_lines), len(got_lines))]}")


def cases(root):
    """The golden cases and the UI cases, in order."""
    found = []
    for folder in ("tests/data", "tests/e2e/ui"):
        base = os.path.join(root, folder)
        for area in sorted(os.listdir(base)):
            directory = os.path.join(base, area)
            if os.path.isdir(directory):
                found += [os.path.join(directory, name) for name in sorted(os.listdir(directory)) if name.endswith(".rs")]
    return found
