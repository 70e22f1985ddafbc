b"café"
