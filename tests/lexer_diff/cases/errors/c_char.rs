c'x'
