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
//! sources are compiled as a few unity units (see `Core::start_all`), the
//! lexer without optimisation (see `is_cold`).
//!
//! A missing compiler, or one that does not take C++20, is reported once,
//! saying which compiler was looked for and how to choose another.
//!
//! This script is compiled before anything else of the crate, on every clean
//! build: it keeps to code the standard library has compiled already (no
//! ordered collections, threads or closures over generic iterators, which
//! rustc would instantiate and optimise here), and runs the compilers as
//! child processes side by side.

use std::env;
use std::fs;
use std::io;
use std::path::{Path, PathBuf};
use std::process::{Child, Command, Stdio};

const BASE_FLAGS: &[&str] = &["-std=c++20", "-fPIC", "-fvisibility=hidden", "-fvisibility-inlines-hidden"];

/// More units than this save little wall time and cost much CPU time: every
/// unit parses the standard headers and instantiates the token model's
/// templates again. Measured at -O1 with 15 cores, in compiler instructions
/// (largest unit / all units): 3 units 9.7 / 27 G, 4 units 8.0 / 31 G,
/// 6 units 7.6 / 39 G, 8 units 7.4 / 43 G; a clean build at -j15 took
/// 4.3 s and 15.0 CPU-s with 4 units, 4.2 s and 17.9 with 6, 4.0 s and 19.1
/// with 8 (medians of 5 interleaved builds on a quiet machine).
const MAX_UNITS: usize = 4;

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
    let mut user_flags = Vec::new();
    if let Some((_, value)) = lookup(&host, "CXXFLAGS") {
        push_words(&mut user_flags, &value);
    }
    let flags = with_optimisation(optimisation(), &user_flags);
    let cold_flags = with_optimisation(cold_optimisation(), &user_flags);

    let mut sources = Vec::new();
    collect_sources(&src, with_testing, &mut sources);
    sort_paths(&mut sources);
    sources.extend_from_slice(extra);
    let obj_dir = out.join("obj");
    fs::create_dir_all(&obj_dir).expect("creating the object directory");
    let mut jobs = env::var("NUM_JOBS").map_or(0, |n| number(&n));
    if jobs == 0 {
        jobs = std::thread::available_parallelism().map(|n| n.get()).unwrap_or(1);
    }
    let jobs = jobs.clamp(1, MAX_UNITS);
    let core = Core { cxx: &cxx, flags: &flags, cold_flags: &cold_flags, src: &src, obj_dir: &obj_dir, jobs };
    let units = core.start_all(&sources);
    // The probe of the C++ runtime runs beside the compiler jobs, started
    // after them: it needs none of their results, and its first step (asking
    // the compiler for the runtime's archive) would delay them by a tenth of
    // a second.
    let probe = RuntimeProbe::start(&cxx, &user_flags, &out, &host);
    let objects = match core.finish_all(units) {
        Ok(objects) => objects,
        Err(failure) => fail(&failure.explain(&cxx)),
    };
    let runtime = probe.finish();

    let archive = out.join("librillo_core.a");
    let _ = fs::remove_file(&archive);
    let mut ar_cmd = ar.command();
    ar_cmd.arg("crs").arg(&archive).args(&objects);
    if let Err(failure) = finish(start(ar_cmd)) {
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

/// Our flags, then `opt`, then the user's.
fn with_optimisation(opt: &str, user_flags: &[String]) -> Vec<String> {
    let mut flags = Vec::new();
    for flag in BASE_FLAGS {
        flags.push(flag.to_string());
    }
    flags.push(opt.to_string());
    flags.extend_from_slice(user_flags);
    flags
}

fn push_words(words: &mut Vec<String>, text: &str) {
    for word in text.split_whitespace() {
        words.push(word.to_string());
    }
}

/// Whether a source belongs to the lexer (`src/lexer/`): the plug-in
/// receives its tokens from the compiler and lexes nothing but the path of a
/// `crate = "…"` option, a few bytes per call that has one, so the lexer,
/// a quarter of the core's compile time at `-O1`, is compiled without
/// optimisation (in a unit of its own: units share one set of flags).
fn is_cold(src: &Path, source: &Path) -> bool {
    match source.strip_prefix(src) {
        Ok(relative) => relative.starts_with("lexer"),
        Err(_) => false,
    }
}

/// The names a tool or its flags are looked up under, in order:
/// `NAME_<host>`, `NAME_<host with _>`, `HOST_NAME`, `NAME`.
fn keys(host: &str, name: &str) -> [String; 4] {
    [format!("{}_{}", name, host), format!("{}_{}", name, replace_chars(host, &['-'], '_')), format!("HOST_{}", name), name.to_string()]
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
        let keys = joined(&keys(host, name), ", ");
        let mut words = Vec::new();
        let mut from = None;
        match lookup(host, name) {
            Some((key, value)) => {
                push_words(&mut words, &value);
                from = Some(key);
            }
            None => words.push(default.to_string()),
        }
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
            Some(key) => format!("`{}` (from {})", joined(&self.words, " "), key),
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

/// A tool's run, started: the command (for the message if it fails) and
/// its process, or why it could not start.
struct Run {
    cmd: Command,
    child: io::Result<Child>,
}

fn start(mut cmd: Command) -> Run {
    let child = cmd.stdin(Stdio::null()).stdout(Stdio::piped()).stderr(Stdio::piped()).spawn();
    Run { cmd, child }
}

/// Waits for a run to end.
fn finish(run: Run) -> Result<(), Failure> {
    let output = match run.child.and_then(Child::wait_with_output) {
        Ok(output) => output,
        Err(error) => return Err(Failure::Launch(error)),
    };
    if output.status.success() {
        return Ok(());
    }
    Err(Failure::Failed(format!(
        "{:?} failed ({}):\n{}{}",
        run.cmd,
        output.status,
        String::from_utf8_lossy(&output.stdout),
        String::from_utf8_lossy(&output.stderr)
    )))
}

/// The first line of a compiler's output that reports an error.
fn first_error(message: &str) -> Option<&str> {
    for line in message.lines() {
        if contains(line.as_bytes(), b"error:") {
            return Some(line.trim());
        }
    }
    None
}

// Small helpers written out: the standard library's string searches, joins,
// replacements and sorts are generic code this script would compile.

fn contains(haystack: &[u8], needle: &[u8]) -> bool {
    haystack.windows(needle.len()).any(|w| w == needle)
}

fn joined(parts: &[String], separator: &str) -> String {
    let mut text = String::new();
    for (i, part) in parts.iter().enumerate() {
        if i > 0 {
            text.push_str(separator);
        }
        text.push_str(part);
    }
    text
}

fn replace_chars(text: &str, from: &[char], to: char) -> String {
    let mut replaced = String::new();
    for c in text.chars() {
        replaced.push(if from.contains(&c) { to } else { c });
    }
    replaced
}

/// A decimal number, 0 if `text` is not one.
fn number(text: &str) -> usize {
    let mut n: usize = 0;
    for b in text.bytes() {
        if !b.is_ascii_digit() {
            return 0;
        }
        n = n.saturating_mul(10).saturating_add((b - b'0') as usize);
    }
    n
}

/// Sorts a few dozen paths.
fn sort_paths(paths: &mut [PathBuf]) {
    for i in 1..paths.len() {
        let mut j = i;
        while j > 0 && paths[j - 1] > paths[j] {
            paths.swap(j - 1, j);
            j -= 1;
        }
    }
}

fn collect_sources(dir: &Path, with_testing: bool, out: &mut Vec<PathBuf>) {
    let entries = match fs::read_dir(dir) {
        Ok(entries) => entries,
        Err(error) => fail(&format!("reading {}: {}", dir.display(), error)),
    };
    for entry in entries {
        let path = entry.expect("reading a directory entry").path();
        if path.is_dir() {
            if with_testing || !path.ends_with("testing") {
                collect_sources(&path, with_testing, out);
            }
        } else if path.extension() == Some("cpp".as_ref()) {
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
    /// NUM_JOBS (cargo's -j), at most `MAX_UNITS`.
    jobs: usize,
}

/// A unit's compiler run, started (none for a unit compiled file by file):
/// the unit, its object and the run.
struct UnitRun<'a> {
    sources: Vec<PathBuf>,
    flags: &'a [String],
    object: PathBuf,
    run: Option<Run>,
}

impl<'a> Core<'a> {
    /// Starts compiling the sources as up to NUM_JOBS (cargo's -j)
    /// translation units at once (`finish_all` gives the objects). Each unit
    /// is a generated file that includes a share of the sources (see
    /// `partition`): the standard
    /// headers and the templates the core's headers instantiate are then
    /// compiled once per unit instead of once per source. A unit
    /// that fails (two sources defining the same file-local name, say) is
    /// compiled again source by source, so that such a clash costs time,
    /// never the build, and a real error is reported for its own file.
    fn start_all(&self, sources: &[PathBuf]) -> Vec<UnitRun<'a>> {
        let mut cold = Vec::new();
        let mut hot = Vec::new();
        for source in sources {
            if is_cold(self.src, source) {
                cold.push(source.clone());
            } else {
                hot.push(source.clone());
            }
        }
        let mut runs = Vec::new();
        for unit in partition(self.src, &hot, self.jobs.min(hot.len().max(1))) {
            let k = runs.len();
            runs.push(self.start_unit(k, unit, self.flags));
        }
        if !cold.is_empty() {
            let k = runs.len();
            runs.push(self.start_unit(k, cold, self.cold_flags));
        }
        runs
    }

    /// Waits for the units `start_all` started and gives their objects.
    fn finish_all(&self, runs: Vec<UnitRun>) -> Result<Vec<PathBuf>, Failure> {
        // Every run is waited for, also after a failure, so that no compiler
        // outlives the script.
        let mut objects = Vec::new();
        let mut errors = Vec::new();
        let mut fatal = None;
        for (k, unit) in runs.into_iter().enumerate() {
            if fatal.is_some() {
                if let Some(run) = unit.run {
                    let _ = finish(run);
                }
                continue;
            }
            match self.finish_unit(k, unit, &mut objects) {
                Ok(()) => {}
                Err(Failure::Failed(message)) => errors.push(message),
                // A compiler that cannot start or take C++20 fails every
                // unit the same way: once is enough.
                Err(failure) => fatal = Some(failure),
            }
        }
        if let Some(failure) = fatal {
            return Err(failure);
        }
        if !errors.is_empty() {
            return Err(Failure::Failed(format!("compiling the C++ core failed:\n{}", joined(&errors, "\n"))));
        }
        Ok(objects)
    }

    /// Starts compiling a unit: its sources in one compiler run, through a
    /// generated file that includes them. Sources are named relative to
    /// src/, found through `-I`: a header name cannot hold every character a
    /// checkout's path may; a unit with such a name, or one source, is
    /// compiled file by file (`finish_unit`).
    fn start_unit(&self, k: usize, sources: Vec<PathBuf>, flags: &'a [String]) -> UnitRun<'a> {
        let object = self.obj_dir.join(format!("unit-{}.o", k));
        let _ = fs::remove_file(&object);
        let mut text = String::new();
        if sources.len() > 1 {
            for source in &sources {
                match include_name(self.src, source) {
                    Some(name) => text.push_str(&format!("#include \"{}\"\n", name)),
                    None => {
                        text.clear();
                        break;
                    }
                }
            }
        }
        let unit_src = self.obj_dir.join(format!("unit-{}.cpp", k));
        let mut run = None;
        if !text.is_empty() && fs::write(&unit_src, text).is_ok() {
            run = Some(self.start_compile(&unit_src, &object, flags));
        }
        UnitRun { sources, flags, object, run }
    }

    /// Waits for a unit and adds its objects; a unit that fails, or was not
    /// started as one, is compiled again one source at a time, side by side.
    fn finish_unit(&self, k: usize, unit: UnitRun, objects: &mut Vec<PathBuf>) -> Result<(), Failure> {
        let was_unit = unit.run.is_some();
        if let Some(run) = unit.run {
            match finish(run) {
                Ok(()) => {
                    objects.push(unit.object);
                    return Ok(());
                }
                Err(Failure::Failed(message)) => {
                    self.check_cxx20(k)?;
                    // A fault of the sources (a clash of file-local names, a
                    // warning under the user's -Werror): worth fixing, as it
                    // costs every build time.
                    println!(
                        "cargo:warning=rillo-macros: {} sources failed to compile as one unit ({}); compiled one by one instead",
                        unit.sources.len(),
                        first_error(&message).unwrap_or("")
                    );
                }
                Err(other) => return Err(other),
            }
        }
        // As many compilers at a time as there are units.
        let mut result = Ok(());
        let mut running = Vec::new();
        for (i, source) in unit.sources.iter().enumerate() {
            let object = self.object_path(source);
            running.push(self.start_compile(source, &object, unit.flags));
            objects.push(object);
            if running.len() == self.jobs || i + 1 == unit.sources.len() {
                for run in running.drain(..) {
                    let done = finish(run);
                    if result.is_ok() {
                        result = done;
                    }
                }
            }
        }
        match result {
            Err(Failure::Failed(message)) if !was_unit => self.check_cxx20(k).and(Err(Failure::Failed(message))),
            other => other,
        }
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
        match finish(start(cmd)) {
            Err(Failure::Failed(message)) => {
                let first = first_error(&message).unwrap_or("it refused a C++20 test file");
                Err(Failure::NoCxx20(first.to_string()))
            }
            other => other,
        }
    }

    fn object_path(&self, source: &Path) -> PathBuf {
        let relative = match source.strip_prefix(self.src) {
            Ok(relative) => relative,
            Err(_) => Path::new(source.file_name().expect("a file")),
        };
        let name = replace_chars(&relative.to_string_lossy(), &['/', '\\'], '-');
        self.obj_dir.join(format!("{}.o", name.strip_suffix(".cpp").unwrap_or(&name)))
    }

    fn start_compile(&self, source: &Path, object: &Path, flags: &[String]) -> Run {
        let mut cmd = self.cxx.command();
        cmd.arg("-I").arg(self.src).args(flags).arg("-c").arg(source).arg("-o").arg(object);
        start(cmd)
    }
}

/// The name under which `#include "…"` finds `source` through `-I src`,
/// when it holds only characters that need no escaping in a header name.
fn include_name(src: &Path, source: &Path) -> Option<String> {
    let mut name = String::new();
    for part in source.strip_prefix(src).ok()?.components() {
        if !name.is_empty() {
            name.push('/');
        }
        name.push_str(part.as_os_str().to_str()?);
    }
    for c in name.chars() {
        if !(c.is_ascii_alphanumeric() || matches!(c, '_' | '-' | '.' | '/' | '+')) {
            return None;
        }
    }
    Some(name)
}

/// The project files the sources compile with (themselves and the project
/// headers they include, `#include "…"` found under src/, directly or not),
/// each with its cost and the files it includes itself.
struct Files {
    paths: Vec<PathBuf>,
    costs: Vec<u64>,
    includes: Vec<Vec<usize>>,
}

impl Files {
    /// The index of `path`, read (with the files it includes) on first sight.
    fn add(&mut self, src: &Path, path: PathBuf) -> usize {
        if let Some(i) = self.paths.iter().position(|known| *known == path) {
            return i;
        }
        let text = fs::read_to_string(&path).unwrap_or_default();
        let i = self.paths.len();
        self.paths.push(path);
        self.costs.push(code_cost(&text));
        self.includes.push(Vec::new());
        for line in text.lines() {
            if let Some(name) = quoted_include(line) {
                let header = src.join(name);
                if header.is_file() {
                    let j = self.add(src, header);
                    self.includes[i].push(j);
                }
            }
        }
        i
    }

    /// Marks `file` and every file it includes, directly or not.
    fn mark(&self, file: usize, marks: &mut Vec<bool>) {
        if !marks[file] {
            marks[file] = true;
            for &header in &self.includes[file] {
                self.mark(header, marks);
            }
        }
    }
}

/// What compiling `text` costs, in a unit that can be compared between
/// files: its opening parentheses outside comments and literals (calls,
/// declarations, conditions). Measured on the core's units at -O1, this
/// follows their compile time (r² 0.86 with a constant per unit) far more
/// closely than their size does (0.61), which data tables and comments
/// inflate: with shares balanced by it the largest of 8 units took 1.33
/// times the mean and of 2 units 1.01, where by size 1.39 and 1.52.
fn code_cost(text: &str) -> u64 {
    let bytes = text.as_bytes();
    let mut cost = 0;
    let mut i = 0;
    while i < bytes.len() {
        match bytes[i] {
            b'(' => cost += 1,
            b'/' if bytes.get(i + 1) == Some(&b'/') => {
                while i < bytes.len() && bytes[i] != b'\n' {
                    i += 1;
                }
            }
            b'/' if bytes.get(i + 1) == Some(&b'*') => {
                i += 2;
                while i + 1 < bytes.len() && !(bytes[i] == b'*' && bytes[i + 1] == b'/') {
                    i += 1;
                }
                i += 1;
            }
            quote @ (b'"' | b'\'') => {
                i += 1;
                while i < bytes.len() && bytes[i] != quote && bytes[i] != b'\n' {
                    if bytes[i] == b'\\' {
                        i += 1;
                    }
                    i += 1;
                }
            }
            _ => {}
        }
        i += 1;
    }
    cost
}

/// `name` in a line `#include "name"`.
fn quoted_include(line: &str) -> Option<&str> {
    let rest = line.trim_start().strip_prefix('#')?.trim_start().strip_prefix("include")?.trim_start();
    rest.strip_prefix('"')?.split('"').next()
}

/// `sources` in at most `count` shares, each in source order. A unit costs
/// about what its sources and the project headers they include amount to
/// (`code_cost`; the headers decide what is instantiated), counted once per
/// unit; each source, the costliest first, joins the share whose cost grows the least
/// above the current largest, so that sources sharing headers tend to share
/// a unit.
fn partition(src: &Path, sources: &[PathBuf], count: usize) -> Vec<Vec<PathBuf>> {
    let mut files = Files { paths: Vec::new(), costs: Vec::new(), includes: Vec::new() };
    let mut roots = Vec::new();
    for source in sources {
        roots.push(files.add(src, source.clone()));
    }
    // Each source's files and their cost, the costliest first (ties in
    // source order).
    let mut costed: Vec<(u64, Vec<bool>, usize)> = Vec::new();
    for (n, &root) in roots.iter().enumerate() {
        let mut marks = vec![false; files.paths.len()];
        files.mark(root, &mut marks);
        let cost = cost_of(&files, &marks, None);
        let mut at = costed.len();
        while at > 0 && costed[at - 1].0 < cost {
            at -= 1;
        }
        costed.insert(at, (cost, marks, n));
    }
    let mut shares: Vec<(u64, Vec<bool>)> = Vec::new();
    for _ in 0..count {
        shares.push((0, vec![false; files.paths.len()]));
    }
    let mut share_of = vec![0; sources.len()];
    for (_, marks, n) in costed {
        let mut best = 0;
        let mut best_cost = u64::MAX;
        for (i, share) in shares.iter().enumerate() {
            let grown = share.0 + cost_of(&files, &marks, Some(&share.1));
            if grown < best_cost {
                best = i;
                best_cost = grown;
            }
        }
        let share = &mut shares[best];
        share.0 = best_cost;
        for (has, new) in share.1.iter_mut().zip(&marks) {
            *has |= *new;
        }
        share_of[n] = best;
    }
    let mut units = Vec::new();
    for i in 0..count {
        let mut unit = Vec::new();
        for (n, source) in sources.iter().enumerate() {
            if share_of[n] == i {
                unit.push(source.clone());
            }
        }
        if !unit.is_empty() {
            units.push(unit);
        }
    }
    units
}

/// The cost of the files in `marks`, leaving out those already in `has`.
fn cost_of(files: &Files, marks: &[bool], has: Option<&[bool]>) -> u64 {
    let mut cost = 0;
    for (i, &marked) in marks.iter().enumerate() {
        if marked && !has.map_or(false, |has| has[i]) {
            cost += files.costs[i];
        }
    }
    cost
}

/// Links the C++ standard library statically when its archive can go into a
/// shared library (checked by linking a probe that throws and catches), else
/// dynamically.
fn link_cxx_runtime(runtime: &(&'static str, Option<PathBuf>), out: &Path) {
    let (name, archive) = runtime;
    // A copy in OUT_DIR (already searched), so that the compiler's own
    // directory, with its other libraries, stays out of the link.
    let copied = match archive {
        Some(archive) => fs::copy(archive, out.join(format!("lib{}.a", name))).is_ok(),
        None => false,
    };
    if copied {
        println!("cargo:rustc-link-lib=static={}", name);
    } else {
        println!("cargo:warning=linking the C++ runtime lib{} dynamically: no static archive usable in a shared library", name);
        println!("cargo:rustc-link-lib=dylib={}", name);
    }
}

/// The probe of the C++ runtime, started: the runtime's name, and, when its
/// static archive exists, the archive and the link of a shared library
/// against it.
struct RuntimeProbe {
    name: &'static str,
    linking: Option<(PathBuf, PathBuf, Run)>,
}

impl RuntimeProbe {
    fn start(cxx: &Tool, user_flags: &[String], out: &Path, host: &str) -> RuntimeProbe {
        let libcxx = user_flags.iter().any(|f| f == "-stdlib=libc++")
            || contains(host.as_bytes(), b"apple")
            || contains(host.as_bytes(), b"freebsd");
        let name = if libcxx { "c++" } else { "stdc++" };
        RuntimeProbe { name, linking: start_probe(cxx, user_flags, out, name) }
    }

    /// The runtime's name and, when it can be linked statically, its archive.
    fn finish(self) -> (&'static str, Option<PathBuf>) {
        let archive = match self.linking {
            Some((archive, probe_lib, run)) => {
                let linked = finish(run).is_ok() && !needs_shared_runtime(&probe_lib, self.name);
                if linked {
                    Some(archive)
                } else {
                    None
                }
            }
            None => None,
        };
        (self.name, archive)
    }
}

/// Finds the runtime's static archive and starts linking a shared library
/// that throws and catches against it.
fn start_probe(cxx: &Tool, user_flags: &[String], out: &Path, name: &str) -> Option<(PathBuf, PathBuf, Run)> {
    let mut print = cxx.command();
    print.args(user_flags).arg(format!("-print-file-name=lib{}.a", name));
    let printed = print.output().ok()?;
    let archive = PathBuf::from(String::from_utf8(printed.stdout).ok()?.trim());
    if !archive.is_absolute() || !archive.exists() {
        return None;
    }
    let probe_src = out.join("runtime_probe.cpp");
    let probe_lib = out.join("libruntime_probe.so");
    fs::write(
        &probe_src,
        // <exception> only: <stdexcept> and <string> would take the compiler
        // ten times as long, and the probe needs the runtime's exception
        // support, type information and virtual tables, not its strings.
        "#include <exception>\n\
         extern \"C\" int rillo_probe(int n) { try { if (n > 0) throw std::bad_exception(); return 0; } \
         catch (const std::exception& e) { return e.what()[0]; } }\n",
    )
    .ok()?;
    let mut cmd = cxx.command();
    cmd.args(BASE_FLAGS)
        .args(user_flags)
        .args(["-shared", "-static-libstdc++", "-Wl,--no-undefined"])
        .arg(&probe_src)
        .arg("-o")
        .arg(&probe_lib);
    Some((archive, probe_lib, start(cmd)))
}

/// Whether the linked probe still depends on the shared runtime.
fn needs_shared_runtime(probe_lib: &Path, name: &str) -> bool {
    let linked = match fs::read(probe_lib) {
        Ok(linked) => linked,
        Err(_) => return true,
    };
    contains(&linked, format!("lib{}.so", name).as_bytes())
}
