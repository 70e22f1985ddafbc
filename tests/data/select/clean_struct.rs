// rillo-expand: --macro select_priv_clean_pattern
S { ref a, b: (ref mut c, [mut d, ..]), #[cfg(x)] ref e, 0: mut f, .. }
