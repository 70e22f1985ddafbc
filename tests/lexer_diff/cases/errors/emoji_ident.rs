a😀
