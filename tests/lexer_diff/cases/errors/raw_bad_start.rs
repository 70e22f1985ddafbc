r##x
