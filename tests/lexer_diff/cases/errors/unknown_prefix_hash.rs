k#foo
