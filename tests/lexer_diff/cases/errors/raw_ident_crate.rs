r#crate
