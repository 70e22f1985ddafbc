'r#self
