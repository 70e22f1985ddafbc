//! The UI harness lives in tests/ui.rs; see tests/e2e/README.md.
