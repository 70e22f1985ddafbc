// rillo-expand: --macro select_priv_clean_pattern
<T as Trait>::Assoc::<u8> { ref x, .. }
