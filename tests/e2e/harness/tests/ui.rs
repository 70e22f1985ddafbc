//! Compiles every case under tests/e2e/ui/<features>/ with rustc against the
//! plug-in and the `rillo` runtime built with those features (a directory
//! name is `none` or features joined by `+`), and compares what rustc (and,
//! for a run case, the program) prints with the expectations beside the case.
//!
//! A case `name.rs` must fail to compile, printing `name.stderr`, unless it
//! says `//@ run`: then it must compile (printing `name.stderr` if present,
//! else nothing) and run successfully, printing `name.stdout` if present.
//! `//@ run-fail` is `run` for a program that must exit with a failure, and
//! `//@ run-args: ...` gives the program arguments (e.g. `--ignored`).
//! `//@ rustc-args: ...` adds arguments (e.g. `--test`). In a program's
//! output, the test harness's `finished in 0.12s` prints as `finished in
//! $TIME`. Paths of the case
//! directory print as `$DIR`. `RILLO_BLESS=1` rewrites the expectations;
//! `RILLO_UI_FILTER=text` runs only the cases whose path contains `text`.

use std::env;
use std::fs;
use std::path::{Path, PathBuf};
use std::process::{Command, Output};

struct Artifacts {
    runtime: PathBuf,
    plugin: PathBuf,
    foreign_tokens: PathBuf,
    deps: PathBuf,
}

fn main() {
    let e2e = Path::new(env!("CARGO_MANIFEST_DIR")).parent().unwrap().to_path_buf();
    let target = env::var_os("CARGO_TARGET_DIR").map(PathBuf::from).unwrap_or_else(|| e2e.join("target"));
    // A target directory of its own: the cargo running this test holds the
    // lock on its own.
    let build_dir = target.join("ui-build");
    let bless = env::var_os("RILLO_BLESS").is_some_and(|v| v == "1");
    let filter = env::var("RILLO_UI_FILTER").unwrap_or_default();

    let mut failures = Vec::new();
    let mut ran = 0;
    let mut plugins = Vec::new();
    for feature_dir in sorted_entries(&e2e.join("ui")).into_iter().filter(|p| p.is_dir()) {
        let cases: Vec<PathBuf> = sorted_entries(&feature_dir)
            .into_iter()
            .filter(|p| p.extension().is_some_and(|e| e == "rs"))
            .filter(|p| p.to_string_lossy().contains(&filter))
            .collect();
        if cases.is_empty() {
            continue;
        }
        let name = feature_dir.file_name().unwrap().to_string_lossy().into_owned();
        let features: Vec<&str> = if name == "none" { Vec::new() } else { name.split('+').collect() };
        let artifacts = build_runtime(&e2e, &build_dir, &features);
        plugins.push(artifacts.plugin.clone());
        let out_dir = build_dir.join("cases").join(&name);
        fs::create_dir_all(&out_dir).unwrap();
        for (case, result) in run_all(&cases, &artifacts, &out_dir, bless) {
            ran += 1;
            match result {
                Ok(()) => println!("ui {} ... ok", display(&e2e, &case)),
                Err(message) => {
                    println!("ui {} ... FAILED", display(&e2e, &case));
                    failures.push(format!("=== {}\n{}", display(&e2e, &case), message));
                }
            }
        }
    }
    for plugin in plugins {
        if let Err(message) = check_self_contained(&plugin) {
            failures.push(message);
        }
    }
    if !failures.is_empty() {
        eprintln!("\n{}\n", failures.join("\n\n"));
        eprintln!("{} of {} UI cases failed (RILLO_BLESS=1 rewrites the expectations)", failures.len(), ran);
        std::process::exit(1);
    }
    println!("{} UI cases passed", ran);
}

fn display(base: &Path, path: &Path) -> String {
    path.strip_prefix(base).unwrap_or(path).display().to_string()
}

fn sorted_entries(dir: &Path) -> Vec<PathBuf> {
    let mut entries: Vec<PathBuf> = match fs::read_dir(dir) {
        Ok(entries) => entries.map(|e| e.unwrap().path()).collect(),
        Err(_) => Vec::new(),
    };
    entries.sort();
    entries
}

/// Builds `rillo` with `features` (and `foreign-tokens`, a proc macro that
/// hands the plug-in tokens only a macro makes) and finds its rlib, the
/// plug-in, the helper and the dependency directory in cargo's JSON messages.
fn build_runtime(e2e: &Path, build_dir: &Path, features: &[&str]) -> Artifacts {
    let cargo = env::var_os("CARGO").unwrap_or_else(|| "cargo".into());
    let mut cmd = Command::new(cargo);
    cmd.args(["build", "--offline", "--quiet", "--message-format=json", "-p", "rillo", "-p", "foreign-tokens"])
        .arg("--manifest-path")
        .arg(e2e.join("Cargo.toml"))
        .arg("--target-dir")
        .arg(build_dir);
    if !features.is_empty() {
        let features: Vec<String> = features.iter().map(|f| format!("rillo/{}", f)).collect();
        cmd.arg("--features").arg(features.join(","));
    }
    let output = cmd.output().expect("running cargo");
    assert!(
        output.status.success(),
        "building rillo with features {:?} failed:\n{}",
        features,
        String::from_utf8_lossy(&output.stderr)
    );
    let messages = String::from_utf8_lossy(&output.stdout);
    // The rlib beside the rmeta in deps/ is the one of this feature set (the
    // copy cargo reports outside deps/ is shared by every feature set).
    let runtime = artifact(&messages, "rillo", ".rmeta").with_extension("rlib");
    let plugin = artifact(&messages, "rillo_macros", env::consts::DLL_SUFFIX);
    let foreign_tokens = artifact(&messages, "foreign_tokens", env::consts::DLL_SUFFIX);
    let deps = plugin.parent().unwrap().to_path_buf();
    Artifacts { runtime, plugin, foreign_tokens, deps }
}

/// The file ending in `suffix` of the artifact of target `name`.
fn artifact(messages: &str, name: &str, suffix: &str) -> PathBuf {
    let target = format!("\"name\":\"{}\"", name);
    for line in messages.lines() {
        if !line.contains("\"reason\":\"compiler-artifact\"") || !line.contains(&target) {
            continue;
        }
        let start = match line.find("\"filenames\":[") {
            Some(i) => i + "\"filenames\":[".len(),
            None => continue,
        };
        let list = &line[start..start + line[start..].find(']').unwrap()];
        for file in list.split(',') {
            let file = file.trim_matches('"');
            if file.ends_with(suffix) {
                return PathBuf::from(file);
            }
        }
    }
    panic!("cargo reported no {} file for {}", suffix, name);
}

/// Runs the cases on a few threads; results in the cases' order.
fn run_all(cases: &[PathBuf], artifacts: &Artifacts, out_dir: &Path, bless: bool) -> Vec<(PathBuf, Result<(), String>)> {
    let threads = std::thread::available_parallelism().map_or(1, |n| n.get()).min(8).min(cases.len());
    let next = std::sync::atomic::AtomicUsize::new(0);
    let results = std::sync::Mutex::new(Vec::new());
    std::thread::scope(|scope| {
        for _ in 0..threads {
            scope.spawn(|| loop {
                let i = next.fetch_add(1, std::sync::atomic::Ordering::Relaxed);
                let Some(case) = cases.get(i) else { break };
                let result = run_case(case, artifacts, out_dir, bless);
                results.lock().unwrap().push((i, case.clone(), result));
            });
        }
    });
    let mut results = results.into_inner().unwrap();
    results.sort_by_key(|(i, _, _)| *i);
    results.into_iter().map(|(_, case, result)| (case, result)).collect()
}

fn run_case(case: &Path, artifacts: &Artifacts, out_dir: &Path, bless: bool) -> Result<(), String> {
    let source = fs::read_to_string(case).map_err(|e| e.to_string())?;
    let mut run = false;
    let mut run_fail = false;
    let mut run_args = Vec::new();
    let mut extra_args = Vec::new();
    for line in source.lines() {
        if let Some(directive) = line.strip_prefix("//@ ") {
            if directive.trim() == "run" {
                run = true;
            } else if directive.trim() == "run-fail" {
                run = true;
                run_fail = true;
            } else if let Some(args) = directive.strip_prefix("run-args:") {
                run_args.extend(args.split_whitespace().map(str::to_string));
            } else if let Some(args) = directive.strip_prefix("rustc-args:") {
                extra_args.extend(args.split_whitespace().map(str::to_string));
            } else {
                return Err(format!("unknown directive `{}`", line));
            }
        }
    }
    let stem = case.file_stem().unwrap().to_string_lossy().into_owned();
    let binary = out_dir.join(&stem);
    let mut rustc = Command::new(env::var_os("RUSTC").unwrap_or_else(|| "rustc".into()));
    rustc
        .arg(case)
        .args(["--edition", "2021", "--crate-type", "bin", "--color", "never", "--error-format", "human"])
        .args(["--crate-name", &stem.replace('-', "_")])
        .arg("--extern")
        .arg(format!("rillo={}", artifacts.runtime.display()))
        .arg("--extern")
        .arg(format!("rillo_macros={}", artifacts.plugin.display()))
        .arg("--extern")
        .arg(format!("foreign_tokens={}", artifacts.foreign_tokens.display()))
        .arg("-L")
        .arg(format!("dependency={}", artifacts.deps.display()))
        .arg("-o")
        .arg(&binary)
        .args(&extra_args)
        .env("RUST_BACKTRACE", "0");
    let compiled = rustc.output().map_err(|e| format!("running rustc: {}", e))?;
    let stderr = normalize(&String::from_utf8_lossy(&compiled.stderr), case.parent().unwrap());

    let mut problems = Vec::new();
    if run && !compiled.status.success() {
        problems.push("expected to compile, but rustc failed".to_string());
    } else if !run && compiled.status.success() {
        problems.push("expected a compile error, but rustc succeeded".to_string());
    }
    let stderr_file = case.with_extension("stderr");
    if !run || stderr_file.exists() || !stderr.is_empty() {
        compare(&stderr_file, &stderr, bless, !run, &mut problems);
    }
    if run && compiled.status.success() {
        let ran: Output =
            Command::new(&binary).args(&run_args).output().map_err(|e| format!("running the program: {}", e))?;
        if run_fail && ran.status.success() {
            problems.push(format!(
                "the program was expected to fail, but succeeded:\n{}",
                String::from_utf8_lossy(&ran.stdout)
            ));
        } else if !run_fail && !ran.status.success() {
            problems.push(format!(
                "the program failed ({}):\n{}{}",
                ran.status,
                String::from_utf8_lossy(&ran.stdout),
                String::from_utf8_lossy(&ran.stderr)
            ));
        }
        let stdout_file = case.with_extension("stdout");
        if stdout_file.exists() {
            let stdout = normalize_time(&String::from_utf8_lossy(&ran.stdout));
            compare(&stdout_file, &stdout, bless, false, &mut problems);
        }
    }
    if problems.is_empty() {
        Ok(())
    } else {
        Err(problems.join("\n"))
    }
}

/// rustc's output with the case directory written `$DIR`.
fn normalize(text: &str, dir: &Path) -> String {
    let dir = dir.display().to_string();
    text.replace(&format!("{}/", dir), "$DIR/").replace(&dir, "$DIR")
}

/// The test harness's timings written `$TIME`.
fn normalize_time(text: &str) -> String {
    let mut out = String::new();
    let mut rest = text;
    while let Some(at) = rest.find("finished in ") {
        let (before, after) = rest.split_at(at + "finished in ".len());
        out += before;
        let number = after.find(|c: char| !(c.is_ascii_digit() || c == '.')).unwrap_or(after.len());
        if after[number..].starts_with('s') {
            out += "$TIME";
            rest = &after[number + 1..];
        } else {
            rest = after;
        }
    }
    out + rest
}

/// Compares `actual` with the file (empty when it does not exist); with
/// `bless`, rewrites it instead (removing it for empty output unless the
/// file is required).
fn compare(file: &Path, actual: &str, bless: bool, required: bool, problems: &mut Vec<String>) {
    let expected = fs::read_to_string(file).unwrap_or_default();
    if expected == actual {
        return;
    }
    if bless {
        if actual.is_empty() && !required {
            let _ = fs::remove_file(file);
        } else {
            fs::write(file, actual).unwrap();
        }
        return;
    }
    problems.push(format!("{} differs:\n{}", file.file_name().unwrap().to_string_lossy(), diff(&expected, actual)));
}

/// A line diff: `-` expected only, `+` actual only, ` ` both.
fn diff(expected: &str, actual: &str) -> String {
    let a: Vec<&str> = expected.lines().collect();
    let b: Vec<&str> = actual.lines().collect();
    // Longest common subsequence table, from the ends.
    let mut lcs = vec![vec![0usize; b.len() + 1]; a.len() + 1];
    for i in (0..a.len()).rev() {
        for j in (0..b.len()).rev() {
            lcs[i][j] = if a[i] == b[j] { lcs[i + 1][j + 1] + 1 } else { lcs[i + 1][j].max(lcs[i][j + 1]) };
        }
    }
    let (mut i, mut j, mut out) = (0, 0, String::new());
    while i < a.len() || j < b.len() {
        if i < a.len() && j < b.len() && a[i] == b[j] {
            out += &format!(" {}\n", a[i]);
            i += 1;
            j += 1;
        } else if j < b.len() && (i == a.len() || lcs[i][j + 1] >= lcs[i + 1][j]) {
            out += &format!("+{}\n", b[j]);
            j += 1;
        } else {
            out += &format!("-{}\n", a[i]);
            i += 1;
        }
    }
    out
}

/// The plug-in must not need a C++ runtime, which the core does without
/// (checked with `ldd` where there is one).
fn check_self_contained(plugin: &Path) -> Result<(), String> {
    let output = match Command::new("ldd").arg(plugin).output() {
        Ok(output) if output.status.success() => output,
        _ => {
            println!("note: no ldd, so the plug-in's dependencies go unchecked");
            return Ok(());
        }
    };
    let listed = String::from_utf8_lossy(&output.stdout);
    if listed.contains("libstdc++") || listed.contains("libc++") {
        return Err(format!("{} links a C++ runtime:\n{}", plugin.display(), listed));
    }
    Ok(())
}
