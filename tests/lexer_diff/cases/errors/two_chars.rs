'ab'
