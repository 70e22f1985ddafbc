"""Token trees in the dump format of `rillo-expand --tokens` and of the
lexer's `lexer_dump` (tests/lexer_diff), with their spans as text.

One tree a line, a group's contents indented two spaces deeper:
  ident TEXT SPAN              (a raw identifier with its r#)
  punct CHAR joint|alone SPAN
  literal TEXT SPAN            (the source text; it may span lines)
  group ()|[]|{}|none SPAN     (lexer_dump adds `open SPAN close SPAN`)
SPAN is LINE:COL-LINE:COL or call_site.
"""

import re
from dataclasses import dataclass, field

SPAN = r"(?:\d+:\d+-\d+:\d+|call_site)"
LINE = re.compile(rf"^( *)(ident|punct|literal|group) (.*) ({SPAN})$", re.S)
GROUP = re.compile(rf"^(\(\)|\[\]|\{{\}}|none) ({SPAN}) open ({SPAN}) close$")


@dataclass
class Tree:
    kind: str  # "ident", "punct", "literal" or "group"
    text: str  # an identifier with its r#, the character, the literal's source text, the delimiters or "none"
    span: str  # for a group the whole group's
    joint: bool = False
    open: str = None  # a group's delimiters' spans, when the dump has them
    close: str = None
    trees: list = field(default_factory=list)


def parse(dump):
    """The trees of a dump. A line that does not end with a span continues a
    literal of the lines before (one whose text holds a line break)."""
    top = []
    stack = [(-1, top)]
    pending = ""
    for line in dump.splitlines():
        pending = pending + "\n" + line if pending else line
        found = LINE.match(pending)
        if not found:
            continue
        indent, kind, rest, span = found.groups()
        pending = ""
        depth = len(indent) // 2
        tree = Tree(kind, rest, span)
        if kind == "punct":
            tree.text, spacing = rest.split(" ")
            tree.joint = spacing == "joint"
        elif kind == "group":
            # lexer_dump: `group () WHOLE open OPEN close CLOSE`
            with_delimiters = GROUP.match(rest)
            if with_delimiters:
                tree.text, tree.span, tree.open = with_delimiters.groups()
                tree.close = span
        while stack[-1][0] >= depth:
            stack.pop()
        stack[-1][1].append(tree)
        if kind == "group":
            stack.append((depth, tree.trees))
    if pending:
        raise ValueError(f"a dump line without a span: {pending[:200]!r}")
    return top


def dump(trees):
    """The dump of `rillo-expand --tokens` (a group's whole span only)."""
    lines = []
    work = [(0, tree) for tree in reversed(trees)]
    while work:
        depth, tree = work.pop()
        indent = "  " * depth
        if tree.kind == "punct":
            lines.append(f"{indent}punct {tree.text} {'joint' if tree.joint else 'alone'} {tree.span}")
        else:
            lines.append(f"{indent}{tree.kind} {tree.text} {tree.span}")
        if tree.kind == "group":
            work.extend((depth + 1, inner) for inner in reversed(tree.trees))
    return "".join(line + "\n" for line in lines)
