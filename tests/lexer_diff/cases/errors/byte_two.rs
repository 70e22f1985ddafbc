b'ab'
