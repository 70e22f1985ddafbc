// rillo-expand: --macro select_priv_clean_pattern
(| ref a | mut b, Ok(ref c) | Err(ref c),)
