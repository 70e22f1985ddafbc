// rillo-expand: --macro select_priv_declare_output_enum
{}
