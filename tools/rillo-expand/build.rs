//! Compiles rillo-expand's C++ sources (all but entry.cpp, the CMake build's
//! `main`; main.rs is this binary's) together with the core, by the root
//! crate's build script, and hands the objects and the C++ runtime that
//! rillo-expand's own sources need to the linker of the binary.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};

#[allow(dead_code)]
#[path = "../../build.rs"]
mod core_build;

fn main() {
    let here = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    // Two folders up, as cargo gave it: not canonicalize()d, which on Windows
    // gives `\\?\C:\...` paths that MinGW's g++ does not take.
    let root = here.parent().and_then(Path::parent).expect("the repository root").to_path_buf();
    let mut sources: Vec<PathBuf> = fs::read_dir(&here)
        .expect("reading rillo-expand's folder")
        .map(|entry| entry.expect("a directory entry").path())
        .filter(|path| path.extension().map_or(false, |e| e == "cpp") && !path.ends_with("entry.cpp"))
        .collect();
    sources.sort();
    println!("cargo:rerun-if-changed={}", here.display());
    let built = core_build::build_core(&root, &sources);
    for object in &built.objects {
        println!("cargo:rustc-link-arg={}", object.display());
    }
    // After the objects: a linker keeps a shared library only when something
    // before it on the line needs it.
    if let Some(runtime) = cxx_runtime(&env::var("HOST").expect("HOST"), &built.plan) {
        println!("cargo:rustc-link-arg=-l{}", runtime);
    }
}

/// The C++ runtime rillo-expand's sources need, linked as a shared library:
/// libc++ where it is the system's (macOS, FreeBSD, OpenBSD) or asked for,
/// else libstdc++; none with cl-style compilers, whose objects name theirs.
fn cxx_runtime(host: &str, plan: &core_build::Plan) -> Option<&'static str> {
    if plan.dialect == core_build::Dialect::Msvc {
        return None;
    }
    let libcxx = plan.user.iter().any(|flag| flag == "-stdlib=libc++")
        || host.contains("-apple-")
        || host.contains("-freebsd")
        || host.contains("-openbsd");
    Some(if libcxx { "c++" } else { "stdc++" })
}
