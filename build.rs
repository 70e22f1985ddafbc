//! Compiles the C++ core under src/ into a static archive and links it, and
//! the C++ runtime when it can, into the proc-macro library, so that rustc
//! and rust-analyzer load one self-contained library. Needs only a C++20
//! compiler and `ar`.
//!
//! Tools and flags are chosen the way Rust build scripts conventionally do,
//! for the host (a proc macro always runs on the host, also when the crate
//! being compiled is cross-compiled): `CXX_<host>`, `CXX_<host with _>`,
//! `HOST_CXX`, `CXX`, else `c++`; flags from `CXXFLAGS_<host>`, ...,
//! `CXXFLAGS`, appended after ours; the archiver from `AR_<host>`, ..., else
//! `ar`. The optimisation level follows cargo's `OPT_LEVEL` for this crate.
//!
//! Every `src/**/*.cpp` is compiled except test-only code: files under a
//! directory named `testing`, which the `bridge-test` feature adds.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::thread;

const BASE_FLAGS: &[&str] = &["-std=c++20", "-fPIC", "-fvisibility=hidden", "-fvisibility-inlines-hidden"];

fn main() {
    let root = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let out = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let host = env::var("HOST").expect("HOST");
    let src = root.join("src");
    println!("cargo:rerun-if-changed=build.rs");
    println!("cargo:rerun-if-changed=src");

    let with_testing = env::var_os("CARGO_FEATURE_BRIDGE_TEST").is_some();
    let cxx = command_words(&lookup(&host, "CXX").unwrap_or_else(|| "c++".to_string()));
    let ar = command_words(&lookup(&host, "AR").unwrap_or_else(|| "ar".to_string()));
    let user_flags: Vec<String> =
        lookup(&host, "CXXFLAGS").map(|f| f.split_whitespace().map(str::to_string).collect()).unwrap_or_default();

    let flags: Vec<String> = BASE_FLAGS
        .iter()
        .map(|f| f.to_string())
        .chain([optimisation().to_string()])
        .chain(user_flags.iter().cloned())
        .collect();

    let mut sources = Vec::new();
    collect_sources(&src, with_testing, &mut sources);
    sources.sort();
    let obj_dir = out.join("obj");
    fs::create_dir_all(&obj_dir).expect("creating the object directory");
    // The probe of the C++ runtime runs beside the compiler jobs: it needs
    // none of their results.
    let (objects, runtime) = thread::scope(|scope| {
        let probe = scope.spawn(|| cxx_runtime(&cxx, &user_flags, &out, &host));
        let objects = compile_all(&cxx, &flags, &src, &obj_dir, &sources);
        (objects, probe.join().expect("probing the C++ runtime"))
    });

    let archive = out.join("librillo_core.a");
    let _ = fs::remove_file(&archive);
    let mut ar_cmd = Command::new(&ar[0]);
    ar_cmd.args(&ar[1..]).arg("crs").arg(&archive).args(&objects);
    run(&mut ar_cmd, "archiving the C++ core");
    println!("cargo:rustc-link-search=native={}", out.display());
    println!("cargo:rustc-link-lib=static=rillo_core");

    link_cxx_runtime(&runtime, &out);
}

/// The compiler's optimisation flag for cargo's `OPT_LEVEL`. Cargo builds
/// proc macros at opt-level 0 unless a profile overrides it; there `-O1`
/// costs the compiler no more time than `-O0` and a quarter less than
/// `-O2`, and the core runs about as fast as at `-O2`.
fn optimisation() -> &'static str {
    match env::var("OPT_LEVEL").as_deref() {
        Ok("0") | Ok("1") => "-O1",
        Ok("s") | Ok("z") => "-Os",
        _ => "-O2",
    }
}

/// The first of `NAME_<host>`, `NAME_<host with _>`, `HOST_NAME`, `NAME` that
/// is set.
fn lookup(host: &str, name: &str) -> Option<String> {
    let keys =
        [format!("{}_{}", name, host), format!("{}_{}", name, host.replace('-', "_")), format!("HOST_{}", name), name.to_string()];
    let mut found = None;
    for key in &keys {
        println!("cargo:rerun-if-env-changed={}", key);
        if found.is_none() {
            if let Ok(value) = env::var(key) {
                if !value.trim().is_empty() {
                    found = Some(value);
                }
            }
        }
    }
    found
}

/// A tool given as a command line (`ccache g++`): program and leading arguments.
fn command_words(value: &str) -> Vec<String> {
    let words: Vec<String> = value.split_whitespace().map(str::to_string).collect();
    assert!(!words.is_empty(), "empty tool name");
    words
}

fn collect_sources(dir: &Path, with_testing: bool, out: &mut Vec<PathBuf>) {
    let entries = fs::read_dir(dir).unwrap_or_else(|e| panic!("reading {}: {}", dir.display(), e));
    for entry in entries {
        let path = entry.expect("reading a directory entry").path();
        if path.is_dir() {
            if with_testing || path.file_name().map_or(true, |n| n != "testing") {
                collect_sources(&path, with_testing, out);
            }
        } else if path.extension().map_or(false, |e| e == "cpp") {
            out.push(path);
        }
    }
}

/// Compiles the sources as up to NUM_JOBS (cargo's -j) translation units
/// at once and gives the objects. Each unit is a generated file that
/// includes a share of the sources, the shares balanced by size: the
/// standard headers, which take most of a small source's compile time, are
/// then parsed once per unit instead of once per source. A unit that fails
/// (two sources defining the same file-local name, say) is compiled again
/// source by source, so that such a clash costs time, never the build, and
/// a real error is reported for its own file.
fn compile_all(cxx: &[String], flags: &[String], src: &Path, obj_dir: &Path, sources: &[PathBuf]) -> Vec<PathBuf> {
    let jobs = env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse::<usize>().ok())
        .or_else(|| thread::available_parallelism().ok().map(|n| n.get()))
        .unwrap_or(1)
        .max(1)
        .min(sources.len().max(1));
    let units = partition(sources, jobs);
    let results: Vec<Result<Vec<PathBuf>, String>> = thread::scope(|scope| {
        let handles: Vec<_> = units
            .iter()
            .enumerate()
            .map(|(k, unit)| scope.spawn(move || compile_unit(cxx, flags, src, obj_dir, k, unit)))
            .collect();
        handles.into_iter().map(|h| h.join().expect("a compiler job")).collect()
    });
    let mut objects = Vec::new();
    let mut failures = Vec::new();
    for result in results {
        match result {
            Ok(mut done) => objects.append(&mut done),
            Err(message) => failures.push(message),
        }
    }
    if !failures.is_empty() {
        panic!("compiling the C++ core failed:\n{}", failures.join("\n"));
    }
    objects
}

/// `sources` in `count` shares of about equal size (largest first, each to
/// the lightest share), each share in source order.
fn partition(sources: &[PathBuf], count: usize) -> Vec<Vec<PathBuf>> {
    let mut by_size: Vec<(u64, &PathBuf)> =
        sources.iter().map(|s| (fs::metadata(s).map(|m| m.len()).unwrap_or(0), s)).collect();
    by_size.sort_by(|a, b| b.0.cmp(&a.0).then_with(|| a.1.cmp(b.1)));
    let mut shares: Vec<(u64, Vec<PathBuf>)> = vec![(0, Vec::new()); count];
    for (size, source) in by_size {
        let lightest = shares.iter_mut().min_by_key(|share| share.0).expect("at least one share");
        lightest.0 += size;
        lightest.1.push(source.clone());
    }
    shares
        .into_iter()
        .filter(|share| !share.1.is_empty())
        .map(|(_, mut share)| {
            share.sort();
            share
        })
        .collect()
}

/// One unit: its sources in one compiler run, or one run each when that fails.
fn compile_unit(
    cxx: &[String],
    flags: &[String],
    src: &Path,
    obj_dir: &Path,
    k: usize,
    unit: &[PathBuf],
) -> Result<Vec<PathBuf>, String> {
    if let [single] = unit {
        let object = object_path(src, obj_dir, single);
        return compile_one(cxx, flags, src, single, &object).map(|()| vec![object]);
    }
    let unit_src = obj_dir.join(format!("unit-{}.cpp", k));
    let mut text = String::new();
    for source in unit {
        let path = source.to_string_lossy().replace('\\', "/").replace('"', "\\\"");
        text.push_str(&format!("#include \"{}\"\n", path));
    }
    fs::write(&unit_src, text).map_err(|e| format!("writing {}: {}", unit_src.display(), e))?;
    let unit_obj = obj_dir.join(format!("unit-{}.o", k));
    if compile_one(cxx, flags, src, &unit_src, &unit_obj).is_ok() {
        return Ok(vec![unit_obj]);
    }
    let mut objects = Vec::new();
    for source in unit {
        let object = object_path(src, obj_dir, source);
        compile_one(cxx, flags, src, source, &object)?;
        objects.push(object);
    }
    Ok(objects)
}

fn object_path(src: &Path, obj_dir: &Path, source: &Path) -> PathBuf {
    let relative = source.strip_prefix(src).expect("source under src/");
    let name = relative.to_string_lossy().replace(['/', '\\'], "-");
    obj_dir.join(format!("{}.o", name.trim_end_matches(".cpp")))
}

fn compile_one(cxx: &[String], flags: &[String], src: &Path, source: &Path, object: &Path) -> Result<(), String> {
    let mut cmd = Command::new(&cxx[0]);
    cmd.args(&cxx[1..]).arg("-I").arg(src).args(flags).arg("-c").arg(source).arg("-o").arg(object);
    try_run(&mut cmd)
}

/// Links the C++ standard library statically when its archive can go into a
/// shared library (checked by linking a probe that throws and catches), else
/// dynamically.
fn link_cxx_runtime(runtime: &(&'static str, Option<PathBuf>), out: &Path) {
    let (name, archive) = runtime;
    // A copy in OUT_DIR (already searched), so that the compiler's own
    // directory, with its other libraries, stays out of the link.
    let copied = archive.as_ref().and_then(|archive| fs::copy(archive, out.join(format!("lib{}.a", name))).ok());
    if copied.is_some() {
        println!("cargo:rustc-link-lib=static={}", name);
    } else {
        println!("cargo:warning=linking the C++ runtime lib{} dynamically: no static archive usable in a shared library", name);
        println!("cargo:rustc-link-lib=dylib={}", name);
    }
}

/// The C++ runtime's name and, when it can be linked statically, its archive.
fn cxx_runtime(cxx: &[String], user_flags: &[String], out: &Path, host: &str) -> (&'static str, Option<PathBuf>) {
    let libcxx = user_flags.iter().any(|f| f == "-stdlib=libc++") || host.contains("apple") || host.contains("freebsd");
    let name = if libcxx { "c++" } else { "stdc++" };
    (name, static_runtime(cxx, user_flags, out, name))
}

/// The static archive of the C++ runtime, if linking it into a shared
/// library works and really leaves the shared runtime out.
fn static_runtime(cxx: &[String], user_flags: &[String], out: &Path, name: &str) -> Option<PathBuf> {
    let archive = format!("lib{}.a", name);
    let printed = Command::new(&cxx[0]).args(&cxx[1..]).args(user_flags).arg(format!("-print-file-name={}", archive)).output().ok()?;
    let path = PathBuf::from(String::from_utf8(printed.stdout).ok()?.trim());
    if !path.is_absolute() || !path.exists() {
        return None;
    }
    let probe_src = out.join("runtime_probe.cpp");
    let probe_lib = out.join("libruntime_probe.so");
    fs::write(
        &probe_src,
        "#include <stdexcept>\n#include <string>\n\
         extern \"C\" int rillo_probe(int n) { try { throw std::runtime_error(std::to_string(n)); } \
         catch (const std::exception& e) { return static_cast<int>(std::string(e.what()).size()); } }\n",
    )
    .ok()?;
    let mut cmd = Command::new(&cxx[0]);
    cmd.args(&cxx[1..])
        .args(BASE_FLAGS)
        .args(user_flags)
        .args(["-shared", "-static-libstdc++", "-Wl,--no-undefined"])
        .arg(&probe_src)
        .arg("-o")
        .arg(&probe_lib);
    try_run(&mut cmd).ok()?;
    // The probe must not depend on the shared runtime after all.
    let linked = fs::read(&probe_lib).ok()?;
    let needle = format!("lib{}.so", name);
    if linked.windows(needle.len()).any(|w| w == needle.as_bytes()) {
        return None;
    }
    Some(path)
}

fn try_run(cmd: &mut Command) -> Result<(), String> {
    match cmd.output() {
        Ok(output) if output.status.success() => Ok(()),
        Ok(output) => Err(format!(
            "{:?} failed ({}):\n{}{}",
            cmd,
            output.status,
            String::from_utf8_lossy(&output.stdout),
            String::from_utf8_lossy(&output.stderr)
        )),
        Err(error) => Err(format!("{:?} could not be started: {}", cmd, error)),
    }
}

fn run(cmd: &mut Command, what: &str) {
    if let Err(message) = try_run(cmd) {
        panic!("{} failed: {}", what, message);
    }
}
