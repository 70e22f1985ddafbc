// rillo-expand: --macro select_priv_clean_pattern
&&mut (ref a, &mut b, &ref c)
