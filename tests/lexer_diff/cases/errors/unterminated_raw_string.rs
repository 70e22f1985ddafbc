r#"abc"
