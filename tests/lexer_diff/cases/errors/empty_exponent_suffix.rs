1em
