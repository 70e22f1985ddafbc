0b1e3
