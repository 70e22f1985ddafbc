"""Token trees in the proc-macro server's flat JSON form (protocol version 6).

A tree is a dict of six arrays of numbers (and one of strings):
  subtree     5 per group: open span, close span, delimiter, first and end
              index (exclusive) of its children in `token_tree`; entry 0 is
              the root, whose invisible delimiter makes it the stream itself
  literal     4 per literal: span, text index, kind, suffix text index
              (0xFFFFFFFF for none); the text is the literal's source text
              without the quotes and prefix its kind implies; the kinds
              (found by running the server) are 0 a literal taken as it
              stands, 1 byte, 2 char, 3 integer, 4 float, 5 string, 7 byte
              string, 9 C string, and 6, 8 and 10 their raw forms with the
              number of `#` in the upper byte (`r##"…"##` is 6 | 2 << 8)
  punct       3 per punctuation: span, character code, 1 for joint spacing
  ident       3 per identifier: span, text index, 1 for a raw identifier
  token_tree  one per child: index << 2 | tag (0 group, 1 literal,
              2 punctuation, 3 identifier), each group's children together,
              the groups in breadth-first order
  text        the strings that the indices above refer to
A span is a token id (span mode `Id`) or an index into the request's
`span_data_table` (span mode `RustAnalyzer`).
"""

from dataclasses import dataclass, field

NO_SUFFIX = 0xFFFFFFFF
INVISIBLE, PARENTHESIS, BRACE, BRACKET = range(4)
OPEN = {"(": PARENTHESIS, "{": BRACE, "[": BRACKET}
CLOSE = {PARENTHESIS: ")", BRACE: "}", BRACKET: "]"}
LIT_AS_IS, LIT_BYTE, LIT_CHAR, LIT_INTEGER, LIT_FLOAT, LIT_STR, LIT_STR_RAW = range(7)
LIT_BYTE_STR, LIT_BYTE_STR_RAW, LIT_C_STR, LIT_C_STR_RAW = range(7, 11)
# Prefix and quote of each quoted kind; the raw ones add their `#`s.
QUOTED = {LIT_BYTE: ("b", "'"), LIT_CHAR: ("", "'"), LIT_STR: ("", '"'), LIT_STR_RAW: ("r", '"'),
          LIT_BYTE_STR: ("b", '"'), LIT_BYTE_STR_RAW: ("br", '"'), LIT_C_STR: ("c", '"'),
          LIT_C_STR_RAW: ("cr", '"')}
GROUP, LITERAL, PUNCT, IDENT = range(4)
# Deeper than any stream the plug-in takes or answers (2048 groups and a few).
MAX_DEPTH = 4096


@dataclass
class Ident:
    text: str
    span: int
    raw: bool = False


@dataclass
class Punct:
    ch: str
    joint: bool
    span: int


@dataclass
class Literal:
    kind: int
    text: str
    span: int
    suffix: str = None


@dataclass
class Group:
    delimiter: int
    open: int
    close: int
    trees: list = field(default_factory=list)


def encode(trees, root_span=0):
    """The flat form of a stream (a list of trees)."""
    out = {"subtree": [], "literal": [], "punct": [], "ident": [], "token_tree": [], "text": []}
    texts = {}

    def text(value):
        if value not in texts:
            texts[value] = len(out["text"])
            out["text"].append(value)
        return texts[value]

    queue = [(Group(INVISIBLE, root_span, root_span, trees), 0)]
    out["subtree"].extend([root_span, root_span, INVISIBLE, 0, 0])
    while queue:
        group, index = queue.pop(0)
        first = len(out["token_tree"])
        out["subtree"][index * 5 + 3: index * 5 + 5] = [first, first + len(group.trees)]
        out["token_tree"].extend([0] * len(group.trees))
        for position, tree in enumerate(group.trees, first):
            if isinstance(tree, Group):
                child = len(out["subtree"]) // 5
                out["subtree"].extend([tree.open, tree.close, tree.delimiter, 0, 0])
                queue.append((tree, child))
                entry = child << 2 | GROUP
            elif isinstance(tree, Literal):
                suffix = NO_SUFFIX if tree.suffix is None else text(tree.suffix)
                entry = len(out["literal"]) // 4 << 2 | LITERAL
                out["literal"].extend([tree.span, text(tree.text), tree.kind, suffix])
            elif isinstance(tree, Punct):
                entry = len(out["punct"]) // 3 << 2 | PUNCT
                out["punct"].extend([tree.span, ord(tree.ch), int(tree.joint)])
            else:
                entry = len(out["ident"]) // 3 << 2 | IDENT
                out["ident"].extend([tree.span, text(tree.text), int(tree.raw)])
            out["token_tree"][position] = entry
    return out


def decode(flat):
    """The stream a flat tree holds; a root with a delimiter is one group."""
    for name, width in (("subtree", 5), ("literal", 4), ("punct", 3), ("ident", 3)):
        if len(flat[name]) % width:
            raise ValueError(f"`{name}` has {len(flat[name])} entries, not a multiple of {width}")
    text = flat["text"]

    def tree(entry, depth):
        index, tag = entry >> 2, entry & 3
        if tag == GROUP:
            return group(index, depth + 1)
        if tag == LITERAL:
            span, text_index, kind, suffix = flat["literal"][index * 4: index * 4 + 4]
            return Literal(kind, text[text_index], span, None if suffix == NO_SUFFIX else text[suffix])
        if tag == PUNCT:
            span, ch, joint = flat["punct"][index * 3: index * 3 + 3]
            return Punct(chr(ch), bool(joint), span)
        span, text_index, raw = flat["ident"][index * 3: index * 3 + 3]
        return Ident(text[text_index], span, bool(raw))

    def group(index, depth):
        if depth > MAX_DEPTH:
            raise ValueError("groups nested too deep")
        open_span, close_span, delimiter, first, end = flat["subtree"][index * 5: index * 5 + 5]
        return Group(delimiter, open_span, close_span,
                     [tree(entry, depth) for entry in flat["token_tree"][first:end]])

    root = group(0, 0)
    return root.trees if root.delimiter == INVISIBLE else [root]


def literal_of(source, span):
    """The literal whose source text is `source`, split as the server keeps
    it: kind, the text inside the quotes, the suffix after them. A number is
    kept whole (its suffix in the text), as the server prints it back."""
    for kind, (prefix, quote) in sorted(QUOTED.items(), key=lambda item: -len(item[1][0])):
        if not source.startswith(prefix):
            continue
        rest = source[len(prefix):]
        hashes = len(rest) - len(rest.lstrip("#")) if kind in (LIT_STR_RAW, LIT_BYTE_STR_RAW, LIT_C_STR_RAW) else 0
        opening, closing = "#" * hashes + quote, quote + "#" * hashes
        if not rest.startswith(opening) or closing not in rest[len(opening):]:
            continue
        end = rest.rindex(closing)
        suffix = rest[end + len(closing):] or None
        return Literal(kind | hashes << 8, rest[len(opening):end], span, suffix)
    if source[:1].isdigit():
        return Literal(LIT_INTEGER, source, span)
    return Literal(LIT_AS_IS, source, span)


def literal_source(literal):
    """A literal's source text, as the server prints it."""
    kind, hashes = literal.kind & 0xFF, literal.kind >> 8
    suffix = literal.suffix or ""
    if kind in QUOTED:
        prefix, quote = QUOTED[kind]
        return prefix + "#" * hashes + quote + literal.text + quote + "#" * hashes + suffix
    return literal.text + suffix


def lex(source, next_span):
    """A stream from source text: identifiers (raw ones too), lifetimes (a
    joint `'` and an identifier, which may start with a digit), punctuation,
    integer and plain string literals and groups; every token gets the span
    `next_span()`."""
    stack = [Group(INVISIBLE, 0, 0)]
    i = 0
    while i < len(source):
        c = source[i]
        if c.isspace():
            i += 1
        elif c.isalpha() or c == "_":
            raw = source.startswith("r#", i)
            start = j = i + 2 if raw else i
            while j < len(source) and (source[j].isalnum() or source[j] == "_"):
                j += 1
            stack[-1].trees.append(Ident(source[start:j], next_span(), raw))
            i = j
        elif c == "'" and i + 1 < len(source) and (source[i + 1].isalnum() or source[i + 1] == "_"):
            stack[-1].trees.append(Punct(c, True, next_span()))
            raw = source.startswith("r#", i + 1)
            start = j = i + 3 if raw else i + 1
            while j < len(source) and (source[j].isalnum() or source[j] == "_"):
                j += 1
            stack[-1].trees.append(Ident(source[start:j], next_span(), raw))
            i = j
        elif c.isdigit():
            j = i
            while j < len(source) and source[j].isdigit():
                j += 1
            stack[-1].trees.append(Literal(LIT_INTEGER, source[i:j], next_span()))
            i = j
        elif c == '"':
            j = source.index('"', i + 1)
            stack[-1].trees.append(Literal(LIT_STR, source[i + 1:j], next_span()))
            i = j + 1
        elif c in OPEN:
            stack.append(Group(OPEN[c], next_span(), 0))
            i += 1
        elif c in ")]}":
            group = stack.pop()
            if CLOSE.get(group.delimiter) != c:
                raise ValueError(f"unbalanced {c!r} in {source!r}")
            group.close = next_span()
            stack[-1].trees.append(group)
            i += 1
        else:
            joint = i + 1 < len(source) and source[i + 1] in "!#$%&*+,-./:;<=>?@^|~"
            stack[-1].trees.append(Punct(c, joint, next_span()))
            i += 1
    if len(stack) != 1:
        raise ValueError(f"unclosed group in {source!r}")
    return stack[0].trees


def to_text(trees):
    """The stream as source text: tokens apart by one space, a joint
    punctuation directly before the next token."""
    parts = []

    def walk(stream):
        for tree in stream:
            if isinstance(tree, Group):
                if tree.delimiter != INVISIBLE:
                    parts.append("({["[tree.delimiter - 1] + " ")
                walk(tree.trees)
                if tree.delimiter != INVISIBLE:
                    parts.append(CLOSE[tree.delimiter] + " ")
            elif isinstance(tree, Punct):
                parts.append(tree.ch + ("" if tree.joint else " "))
            elif isinstance(tree, Ident):
                parts.append(("r#" if tree.raw else "") + tree.text + " ")
            elif tree.kind == LIT_STR:
                parts.append('"' + tree.text + '"' + (tree.suffix or "") + " ")
            elif tree.kind == LIT_INTEGER:
                parts.append(tree.text + (tree.suffix or "") + " ")
            else:
                parts.append(f"<literal kind {tree.kind}: {tree.text}> ")

    walk(trees)
    return "".join(parts).strip()


def tokens(trees):
    """Every token of a stream, depth first, groups before their contents."""
    for tree in trees:
        yield tree
        if isinstance(tree, Group):
            yield from tokens(tree.trees)
