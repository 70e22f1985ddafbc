br"café"
