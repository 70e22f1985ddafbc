r#Self
