r#super
