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
//! directory named `testing`, which the `bridge-test` feature adds. The
//! sources are compiled as a few unity units (see `Core::compile_all`), the
//! lexer without optimisation (see `is_cold`).
//!
//! A missing compiler, or one that does not take C++20, is reported once,
//! saying which compiler was looked for and how to choose another.

use std::collections::{BTreeMap, BTreeSet};
use std::env;
use std::fs;
use std::io;
use std::path::{Path, PathBuf};
use std::process::Command;
use std::thread;

const BASE_FLAGS: &[&str] = &["-std=c++20", "-fPIC", "-fvisibility=hidden", "-fvisibility-inlines-hidden"];

/// More units than this save no wall time and cost CPU time: every unit
/// parses the standard headers and instantiates the token model's templates
/// again (measured with 15 cores: 8 units take 19 CPU seconds and 15 take
/// 27, for the same wall time or less).
const MAX_UNITS: usize = 8;

fn main() {
    build_core(&PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR")), &[]);
}

/// The core under `root`/src, and `extra` sources beside it (rillo-expand's,
/// whose build script includes this file), in one archive linked into the
/// package being built.
pub(crate) fn build_core(root: &Path, extra: &[PathBuf]) {
    let out = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let host = env::var("HOST").expect("HOST");
    let src = root.join("src");
    println!("cargo:rerun-if-changed={}", root.join("build.rs").display());
    println!("cargo:rerun-if-changed={}", src.display());

    let with_testing = env::var_os("CARGO_FEATURE_BRIDGE_TEST").is_some();
    let cxx = Tool::find(&host, "CXX", "c++");
    let ar = Tool::find(&host, "AR", "ar");
    let user_flags: Vec<String> =
        lookup(&host, "CXXFLAGS").map(|(_, f)| f.split_whitespace().map(str::to_string).collect()).unwrap_or_default();

    let with_opt = |opt: &str| -> Vec<String> {
        BASE_FLAGS.iter().map(|f| f.to_string()).chain([opt.to_string()]).chain(user_flags.iter().cloned()).collect()
    };
    let flags = with_opt(optimisation());
    let cold_flags = with_opt(cold_optimisation());

    let mut sources = Vec::new();
    collect_sources(&src, with_testing, &mut sources);
    sources.sort();
    sources.extend_from_slice(extra);
    let obj_dir = out.join("obj");
    fs::create_dir_all(&obj_dir).expect("creating the object directory");
    let core = Core { cxx: &cxx, flags: &flags, cold_flags: &cold_flags, src: &src, obj_dir: &obj_dir };
    // The probe of the C++ runtime runs beside the compiler jobs: it needs
    // none of their results.
    let (objects, runtime) = thread::scope(|scope| {
        let probe = scope.spawn(|| cxx_runtime(&cxx.words, &user_flags, &out, &host));
        let objects = core.compile_all(&sources);
        (objects, probe.join().expect("probing the C++ runtime"))
    });
    let objects = objects.unwrap_or_else(|failure| fail(&failure.explain(&cxx)));

    let archive = out.join("librillo_core.a");
    let _ = fs::remove_file(&archive);
    let mut ar_cmd = ar.command();
    ar_cmd.arg("crs").arg(&archive).args(&objects);
    if let Err(failure) = try_run(&mut ar_cmd) {
        fail(&format!("archiving the C++ core failed: {}", failure.explain(&ar)));
    }
    println!("cargo:rustc-link-search=native={}", out.display());
    println!("cargo:rustc-link-lib=static=rillo_core");

    link_cxx_runtime(&runtime, &out);
}

/// Ends the build script with one message, without the backtrace and the
/// panic's location a panic would add.
fn fail(message: &str) -> ! {
    eprintln!("error: {}", message);
    std::process::exit(1);
}

/// The compiler's optimisation flag for cargo's `OPT_LEVEL`, for the code
/// a macro call runs. Cargo builds proc macros at opt-level 0 unless a
/// profile overrides it; there `-O1` costs the compiler a third more than
/// `-O0` and a quarter less than `-O2`, and the core runs about as fast as
/// at `-O2`, while at `-O0` expanding a crate of 2000 tests took 1.7 times
/// as long.
fn optimisation() -> &'static str {
    match env::var("OPT_LEVEL").as_deref() {
        Ok("0") | Ok("1") => "-O1",
        Ok("s") | Ok("z") => "-Os",
        _ => "-O2",
    }
}

/// The optimisation flag for cold code (`is_cold`), whose speed never shows.
fn cold_optimisation() -> &'static str {
    match env::var("OPT_LEVEL").as_deref() {
        Ok("s") | Ok("z") => "-Os",
        _ => "-O0",
    }
}

/// Whether a source belongs to the lexer (`src/lexer/`): the plug-in
/// receives its tokens from the compiler and lexes nothing but the path of a
/// `crate = "…"` option, a few bytes per call that has one, so the lexer,
/// a quarter of the core's compile time at `-O1`, is compiled without
/// optimisation (in a unit of its own: units share one set of flags).
fn is_cold(src: &Path, source: &Path) -> bool {
    let mut parts = source.strip_prefix(src).map(Path::components).into_iter().flatten();
    parts.next().map_or(false, |first| first.as_os_str() == "lexer")
}

/// The names a tool or its flags are looked up under, in order:
/// `NAME_<host>`, `NAME_<host with _>`, `HOST_NAME`, `NAME`.
fn keys(host: &str, name: &str) -> [String; 4] {
    [format!("{}_{}", name, host), format!("{}_{}", name, host.replace('-', "_")), format!("HOST_{}", name), name.to_string()]
}

/// The first of `keys(host, name)` that is set, with its value.
fn lookup(host: &str, name: &str) -> Option<(String, String)> {
    let mut found = None;
    for key in keys(host, name) {
        println!("cargo:rerun-if-env-changed={}", key);
        if found.is_none() {
            if let Ok(value) = env::var(&key) {
                if !value.trim().is_empty() {
                    found = Some((key, value));
                }
            }
        }
    }
    found
}

/// A tool given as a command line (`ccache g++`): program and leading
/// arguments, and how it was chosen, for the messages.
struct Tool {
    words: Vec<String>,
    /// `CXX`, say: the variable users set.
    name: &'static str,
    /// `c++`, say: the program used when no variable is set.
    default: &'static str,
    /// The variable it came from, if any.
    from: Option<String>,
    keys: String,
}

impl Tool {
    fn find(host: &str, name: &'static str, default: &'static str) -> Tool {
        let keys = keys(host, name).join(", ");
        let (words, from) = match lookup(host, name) {
            Some((key, value)) => (value.split_whitespace().map(str::to_string).collect(), Some(key)),
            None => (vec![default.to_string()], None),
        };
        Tool { words, name, default, from, keys }
    }

    fn command(&self) -> Command {
        let mut cmd = Command::new(&self.words[0]);
        cmd.args(&self.words[1..]);
        cmd
    }

    /// `/usr/bin/g++-9` (from CXX), or `c++` (the default).
    fn chosen(&self) -> String {
        match &self.from {
            Some(key) => format!("`{}` (from {})", self.words.join(" "), key),
            None => format!("`{}` (the default: none of {} is set)", self.default, self.keys),
        }
    }

    /// Where the tool is looked for and how to choose another.
    fn advice(&self) -> String {
        format!(
            "It is the first of {keys} that is set, else `{default}` on PATH; set {name} to the program to use.",
            keys = self.keys,
            default = self.default,
            name = self.name
        )
    }
}

/// Why a tool's run failed.
enum Failure {
    /// The program could not be started at all.
    Launch(io::Error),
    /// It ran and failed; the command and its output.
    Failed(String),
    /// The compiler does not compile C++20; the probe's first error.
    NoCxx20(String),
}

impl Failure {
    fn explain(&self, tool: &Tool) -> String {
        match self {
            Failure::Launch(error) => format!(
                "rillo-macros could not run {} to build its core: {}. {}",
                tool.chosen(),
                error,
                tool.advice()
            ),
            Failure::NoCxx20(first_error) => format!(
                "the C++ compiler {} does not compile C++20, which the core of rillo-macros is written in \
                 (GCC 10 and Clang 12 or later do): {}. {}",
                tool.chosen(),
                first_error,
                tool.advice()
            ),
            Failure::Failed(message) => message.clone(),
        }
    }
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

/// The core's sources and how to compile them.
struct Core<'a> {
    cxx: &'a Tool,
    flags: &'a [String],
    cold_flags: &'a [String],
    src: &'a Path,
    obj_dir: &'a Path,
}

impl Core<'_> {
    /// Compiles the sources as up to NUM_JOBS (cargo's -j) translation
    /// units at once and gives the objects. Each unit is a generated file
    /// that includes a share of the sources (see `partition`): the standard
    /// headers and the templates the core's headers instantiate are then
    /// compiled once per unit instead of once per source. A unit
    /// that fails (two sources defining the same file-local name, say) is
    /// compiled again source by source, so that such a clash costs time,
    /// never the build, and a real error is reported for its own file.
    fn compile_all(&self, sources: &[PathBuf]) -> Result<Vec<PathBuf>, Failure> {
        let jobs = env::var("NUM_JOBS")
            .ok()
            .and_then(|n| n.parse::<usize>().ok())
            .or_else(|| thread::available_parallelism().ok().map(|n| n.get()))
            .unwrap_or(1)
            .clamp(1, MAX_UNITS)
            .min(sources.len().max(1));
        let (cold, hot): (Vec<PathBuf>, Vec<PathBuf>) =
            sources.iter().cloned().partition(|source| is_cold(self.src, source));
        let mut units: Vec<(Vec<PathBuf>, &[String])> =
            partition(self.src, &hot, jobs).into_iter().map(|unit| (unit, self.flags)).collect();
        if !cold.is_empty() {
            units.push((cold, self.cold_flags));
        }
        let results: Vec<Result<Vec<PathBuf>, Failure>> = thread::scope(|scope| {
            let handles: Vec<_> = units
                .iter()
                .enumerate()
                .map(|(k, (unit, flags))| scope.spawn(move || self.compile_unit(k, unit, flags)))
                .collect();
            handles.into_iter().map(|h| h.join().expect("a compiler job")).collect()
        });
        let mut objects = Vec::new();
        let mut errors = Vec::new();
        for result in results {
            match result {
                Ok(mut done) => objects.append(&mut done),
                // The same compiler fails the same way in every unit: once is enough.
                Err(failure @ (Failure::Launch(_) | Failure::NoCxx20(_))) => return Err(failure),
                Err(Failure::Failed(message)) => errors.push(message),
            }
        }
        if !errors.is_empty() {
            return Err(Failure::Failed(format!("compiling the C++ core failed:\n{}", errors.join("\n"))));
        }
        Ok(objects)
    }

    /// One unit: its sources in one compiler run, or one run each when that fails.
    fn compile_unit(&self, k: usize, unit: &[PathBuf], flags: &[String]) -> Result<Vec<PathBuf>, Failure> {
        if let [single] = unit {
            let object = self.object_path(single);
            return match self.compile_one(single, &object, flags) {
                Ok(()) => Ok(vec![object]),
                Err(Failure::Failed(message)) => self.check_cxx20(k).and(Err(Failure::Failed(message))),
                Err(other) => Err(other),
            };
        }
        // Sources are named relative to src/, found through `-I`: a header
        // name cannot hold every character a checkout's path may.
        let names: Option<Vec<String>> = unit.iter().map(|source| include_name(self.src, source)).collect();
        if let Some(names) = names {
            let unit_src = self.obj_dir.join(format!("unit-{}.cpp", k));
            let text: String = names.iter().map(|name| format!("#include \"{}\"\n", name)).collect();
            if fs::write(&unit_src, text).is_ok() {
                let unit_obj = self.obj_dir.join(format!("unit-{}.o", k));
                let _ = fs::remove_file(&unit_obj);
                match self.compile_one(&unit_src, &unit_obj, flags) {
                    Ok(()) => return Ok(vec![unit_obj]),
                    Err(Failure::Failed(message)) => {
                        self.check_cxx20(k)?;
                        // A fault of the sources (a clash of file-local names, a
                        // warning under the user's -Werror): worth fixing, as it
                        // costs every build time.
                        let first = message.lines().find(|l| l.contains("error:")).unwrap_or("").trim();
                        println!(
                            "cargo:warning=rillo-macros: {} sources failed to compile as one unit ({}); compiled one by one instead",
                            unit.len(),
                            first
                        );
                    }
                    Err(other) => return Err(other),
                }
            }
        }
        let mut objects = Vec::new();
        for source in unit {
            let object = self.object_path(source);
            self.compile_one(source, &object, flags)?;
            objects.push(object);
        }
        Ok(objects)
    }

    /// Whether the compiler takes the C++20 the core is written in, tried
    /// on a few lines once a unit has failed: a compiler too old for it
    /// would fail every source, and saying so once is clearer.
    fn check_cxx20(&self, k: usize) -> Result<(), Failure> {
        let probe = self.obj_dir.join(format!("cxx20-probe-{}.cpp", k));
        let text = "#include <span>\n#include <string_view>\n\
                    template <class T> concept Sized = requires(T t) { t.size(); };\n\
                    struct S { int a; friend bool operator==(const S&, const S&) = default; };\n\
                    static_assert(Sized<std::string_view> && S{1} == S{1});\n";
        if fs::write(&probe, text).is_err() {
            return Ok(());
        }
        let mut cmd = self.cxx.command();
        cmd.args(BASE_FLAGS).arg("-fsyntax-only").arg(&probe);
        match cmd.output() {
            Ok(output) if !output.status.success() => {
                let stderr = String::from_utf8_lossy(&output.stderr);
                let first = stderr.lines().find(|l| l.contains("error:")).unwrap_or("it refused a C++20 test file");
                Err(Failure::NoCxx20(first.trim().to_string()))
            }
            Ok(_) => Ok(()),
            Err(error) => Err(Failure::Launch(error)),
        }
    }

    fn object_path(&self, source: &Path) -> PathBuf {
        let relative =
            source.strip_prefix(self.src).unwrap_or_else(|_| Path::new(source.file_name().expect("a file")));
        let name = relative.to_string_lossy().replace(['/', '\\'], "-");
        self.obj_dir.join(format!("{}.o", name.trim_end_matches(".cpp")))
    }

    fn compile_one(&self, source: &Path, object: &Path, flags: &[String]) -> Result<(), Failure> {
        let mut cmd = self.cxx.command();
        cmd.arg("-I").arg(self.src).args(flags).arg("-c").arg(source).arg("-o").arg(object);
        try_run(&mut cmd)
    }
}

/// The name under which `#include "…"` finds `source` through `-I src`,
/// when it holds only characters that need no escaping in a header name.
fn include_name(src: &Path, source: &Path) -> Option<String> {
    let relative = source.strip_prefix(src).ok()?;
    let parts: Option<Vec<&str>> = relative.components().map(|c| c.as_os_str().to_str()).collect();
    let name = parts?.join("/");
    let plain = name.chars().all(|c| c.is_ascii_alphanumeric() || "_-./+".contains(c));
    if plain {
        Some(name)
    } else {
        None
    }
}

/// The project headers a file includes (`#include "…"`, found under src/).
fn project_includes(src: &Path, file: &Path) -> Vec<PathBuf> {
    let text = fs::read_to_string(file).unwrap_or_default();
    text.lines()
        .filter_map(|line| {
            let rest = line.trim_start().strip_prefix('#')?.trim_start().strip_prefix("include")?.trim_start();
            let name = rest.strip_prefix('"')?.split('"').next()?;
            let path = src.join(name);
            if path.is_file() {
                Some(path)
            } else {
                None
            }
        })
        .collect()
}

/// Every project file `file` compiles with: itself and the project headers
/// it includes, directly or not.
fn closure(src: &Path, file: &Path, memo: &mut BTreeMap<PathBuf, BTreeSet<PathBuf>>) -> BTreeSet<PathBuf> {
    if let Some(done) = memo.get(file) {
        return done.clone();
    }
    memo.insert(file.to_path_buf(), BTreeSet::new()); // a cycle ends here
    let mut all = BTreeSet::new();
    all.insert(file.to_path_buf());
    for header in project_includes(src, file) {
        all.extend(closure(src, &header, memo));
    }
    memo.insert(file.to_path_buf(), all.clone());
    all
}

/// `sources` in at most `count` shares, each in source order. A unit costs
/// about what its sources and the project headers they include amount to
/// (the headers decide what is instantiated), counted once per unit; each
/// source, the costliest first, joins the share whose cost grows the least
/// above the current largest, so that sources sharing headers tend to share
/// a unit.
fn partition(src: &Path, sources: &[PathBuf], count: usize) -> Vec<Vec<PathBuf>> {
    let size = |file: &PathBuf| fs::metadata(file).map(|m| m.len()).unwrap_or(0);
    let mut memo = BTreeMap::new();
    let mut costed: Vec<(u64, BTreeSet<PathBuf>, &PathBuf)> = sources
        .iter()
        .map(|source| {
            let files = closure(src, source, &mut memo);
            (files.iter().map(size).sum(), files, source)
        })
        .collect();
    costed.sort_by(|a, b| b.0.cmp(&a.0).then_with(|| a.2.cmp(b.2)));
    let mut shares: Vec<(u64, BTreeSet<PathBuf>, Vec<PathBuf>)> = vec![(0, BTreeSet::new(), Vec::new()); count];
    for (_, files, source) in costed {
        let grown = |share: &(u64, BTreeSet<PathBuf>, Vec<PathBuf>)| {
            share.0 + files.iter().filter(|f| !share.1.contains(*f)).map(size).sum::<u64>()
        };
        let best = (0..shares.len()).min_by_key(|&i| (grown(&shares[i]), i)).expect("at least one share");
        let cost = grown(&shares[best]);
        let share = &mut shares[best];
        share.0 = cost;
        share.1.extend(files);
        share.2.push(source.clone());
    }
    shares
        .into_iter()
        .filter(|share| !share.2.is_empty())
        .map(|(_, _, mut share)| {
            share.sort();
            share
        })
        .collect()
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

fn try_run(cmd: &mut Command) -> Result<(), Failure> {
    match cmd.output() {
        Ok(output) if output.status.success() => Ok(()),
        Ok(output) => Err(Failure::Failed(format!(
            "{:?} failed ({}):\n{}{}",
            cmd,
            output.status,
            String::from_utf8_lossy(&output.stdout),
            String::from_utf8_lossy(&output.stderr)
        ))),
        Err(error) => Err(Failure::Launch(error)),
    }
}
