// rillo-expand: --macro select_priv_clean_pattern
ref a | ref b
