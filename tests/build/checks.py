"""The verdicts of the build tests: each check printed as it is made, the
failed ones kept for the exit status."""

FAILURES = []


def check(name, ok, detail=""):
    print("%s: %s" % ("ok" if ok else "FAIL", name))
    if not ok:
        FAILURES.append(name)
        if detail:
            print(detail[-4000:])
