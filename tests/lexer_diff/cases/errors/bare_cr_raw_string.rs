r"ab"
