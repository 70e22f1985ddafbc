'r#crate
