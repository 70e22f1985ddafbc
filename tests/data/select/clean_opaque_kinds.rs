// rillo-expand: --macro select_priv_clean_pattern
Some((ref x), box ref y, m!(ref z), const { ref_w })
