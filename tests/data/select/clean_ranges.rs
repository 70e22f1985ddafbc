// rillo-expand: --macro select_priv_clean_pattern
(-1..=1, ..=b::MAX, 1.., x @ 0...9, ref y @ 'a'..'z', mut z @ ..)
