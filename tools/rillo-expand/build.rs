//! Compiles rillo-expand's C++ sources (all but entry.cpp, the CMake build's
//! `main`; main.rs is this binary's) together with the core, by the root
//! crate's build script, into one archive that cargo links into the binary.

use std::env;
use std::fs;
use std::path::PathBuf;

#[allow(dead_code)]
#[path = "../../build.rs"]
mod core_build;

fn main() {
    let here = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let root = here.join("../..").canonicalize().expect("the repository root");
    let mut sources: Vec<PathBuf> = fs::read_dir(&here)
        .expect("reading rillo-expand's folder")
        .map(|entry| entry.expect("a directory entry").path())
        .filter(|path| path.extension().map_or(false, |e| e == "cpp") && !path.ends_with("entry.cpp"))
        .collect();
    sources.sort();
    println!("cargo:rerun-if-changed={}", here.display());
    core_build::build_core(&root, &sources);
}
