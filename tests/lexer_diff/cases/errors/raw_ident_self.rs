r#self
