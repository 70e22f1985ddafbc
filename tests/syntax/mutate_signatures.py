#!/usr/bin/env python3
"""Signatures one or two token edits away from generated ones, where rustc's
parser often accepts more than is obvious: mutate_signatures.py SEED FILE."""
import random
import re
import sys

TOKENS = ["<", ">", ",", ":", "::", "+", "?", "&", "'a", "=", "->", "!", "dyn", "impl", "for", "where", "mut",
          "const", "_", "..", "u8", "self", "Self", "use", "async", "unsafe", "*", "(u8)", "[u8]", "{ 1 }", "1",
          "-", "extern", "\"C\"", "fn"]

random.seed(int(sys.argv[1]))
for line in open(sys.argv[2]).read().splitlines():
    parts = re.findall(r"'?[A-Za-z_#][A-Za-z_0-9#]*|::|->|\.\.\.|\.\.|\"[^\"]*\"|\S", line)
    for _ in range(random.randint(1, 2)):
        choice = random.random()
        i = random.randrange(len(parts))
        if choice < 0.4:
            parts.insert(i, random.choice(TOKENS))
        elif choice < 0.7 and len(parts) > 3:
            del parts[i]
        else:
            parts[i] = random.choice(TOKENS)
    print(" ".join(parts))
