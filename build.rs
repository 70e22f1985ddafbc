//! Compiles the C++ core under src/ and hands its objects to the linker of
//! the proc-macro library. The core includes no header from outside src/
//! and needs no C++ runtime: it is compiled with exceptions and RTTI off and
//! no system include path, and its objects call only the C library's
//! allocation and memory functions, which Rust's standard library links
//! anyway. All it needs is a C++20 compiler.
//!
//! The compiler and its flag dialect follow the host triple (a proc macro
//! runs on the host, also when the crate using it is cross-compiled); see
//! `plan`, a function of the triple and the environment, and its tests at
//! the end of this file. `CXX_<host>`, `CXX_<host with _>`, `HOST_CXX` or
//! `CXX` name the compiler, else: `c++` on Linux, the BSDs and macOS, `g++`
//! for MinGW (`*-windows-gnu`), and for `*-windows-msvc` `cl.exe` on PATH
//! (a developer prompt), in `%VCToolsInstallDir%`, or in the Visual Studio
//! that `vswhere.exe` finds. `cl.exe` and `clang-cl` take cl-style flags,
//! every other compiler GCC-style ones. Flags from `CXXFLAGS_<host>`, ...,
//! `CXXFLAGS` come after ours. The optimisation level follows cargo's
//! `OPT_LEVEL` for this crate.
//!
//! Every `src/**/*.cpp` is compiled except test-only code: files under a
//! directory named `testing`, which the `bridge-test` feature adds. The
//! sources are compiled as a few unity units (see `Core::start_all`), the
//! lexer without optimisation (see `is_cold`). The objects go to the linker
//! as they are (`cargo:rustc-link-arg`): no archive, so no archiver.
//!
//! A missing compiler, or one that does not take C++20 with the flags
//! given, is reported once, saying what was looked for and how to choose
//! another.
//!
//! This script is compiled before anything else of the crate, on every clean
//! build: it keeps to code the standard library has compiled already (no
//! ordered collections, threads or closures over generic iterators, which
//! rustc would instantiate and optimise here), and runs the compilers as
//! child processes side by side.

use std::env;
use std::ffi::OsString;
use std::fs;
use std::io;
use std::path::{Path, PathBuf};
use std::process::{Child, Command, Stdio};

/// More units save wall time and cost CPU time: every unit compiles again
/// the inline functions and templates its sources share. A clean `cargo
/// build` with g++ 12 on 15 cores, medians of 5 rounds paired with a
/// dependency-free proc-macro crate's, as multiples of its wall and CPU
/// time: at -O1, 4 units 6.0× and 9.0×, 8 units 5.1× and 10.3×; at -Og,
/// 2 units 6.3× and 6.7×, 4 units 4.7× and 7.0×, 8 units 4.2× and 8.0×. At
/// -j2 cargo's two jobs cap the units. 4 keeps most of the wall time saved
/// without the CPU time, which other crates of an application's build
/// compete for.
const MAX_UNITS: usize = 4;

fn main() {
    let root = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    for object in build_core(&root, &[]).objects {
        println!("cargo:rustc-link-arg={}", object.display());
    }
}

/// What `build_core` made: the plan it followed and the objects to link,
/// the core's and those of the hosted sources.
pub(crate) struct Built {
    #[allow(dead_code)] // read by rillo-expand's build script
    pub(crate) plan: Plan,
    pub(crate) objects: Vec<PathBuf>,
}

/// Compiles the core under `root`/src, and `hosted` sources beside it
/// (rillo-expand's, whose build script includes this file) with the C++
/// standard library, exceptions and RTTI, which the core goes without.
pub(crate) fn build_core(root: &Path, hosted: &[PathBuf]) -> Built {
    let out = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let host = env::var("HOST").expect("HOST");
    let src = root.join("src");
    println!("cargo:rerun-if-changed={}", root.join("build.rs").display());
    println!("cargo:rerun-if-changed={}", src.display());

    let opt_level = env::var("OPT_LEVEL").unwrap_or_default();
    let plan = match plan(&host, &opt_level, &Process) {
        Ok(plan) => plan,
        Err(message) => fail(&message),
    };
    let with_testing = env::var_os("CARGO_FEATURE_BRIDGE_TEST").is_some();
    let mut sources = Vec::new();
    collect_sources(&src, with_testing, &mut sources);
    sort_paths(&mut sources);
    let obj_dir = out.join("obj");
    fs::create_dir_all(&obj_dir).expect("creating the object directory");
    let mut jobs = env::var("NUM_JOBS").map_or(0, |n| number(&n));
    if jobs == 0 {
        jobs = std::thread::available_parallelism().map(|n| n.get()).unwrap_or(1);
    }
    let jobs = jobs.clamp(1, MAX_UNITS);
    let core = Core { plan: &plan, src: &src, obj_dir: &obj_dir, jobs };
    let units = core.start_all(&sources, hosted);
    let objects = match core.finish_all(units) {
        Ok(objects) => objects,
        Err(failure) => fail(&failure.explain(&plan)),
    };
    Built { plan, objects }
}

/// Ends the build script with one message, without the backtrace and the
/// panic's location a panic would add.
fn fail(message: &str) -> ! {
    eprintln!("error: {}", message);
    std::process::exit(1);
}

/// What the choice of compiler and flags reads from outside: environment
/// variables, files and one program's output (vswhere.exe's). `Process` is
/// this process's; the tests give tables.
pub(crate) trait Outside {
    fn var(&self, key: &str) -> Option<String>;
    fn is_file(&self, path: &str) -> bool;
    fn read(&self, path: &str) -> Option<String>;
    /// What `program args` printed, when it ran and succeeded.
    fn output(&self, program: &str, args: &[&str]) -> Option<String>;
}

struct Process;

impl Outside for Process {
    fn var(&self, key: &str) -> Option<String> {
        // PATH is read only on MSVC hosts without CXX, to find cl.exe; a
        // change of PATH alone is no reason to build the core again.
        if key != "PATH" {
            println!("cargo:rerun-if-env-changed={}", key);
        }
        env::var(key).ok()
    }

    fn is_file(&self, path: &str) -> bool {
        Path::new(path).is_file()
    }

    fn read(&self, path: &str) -> Option<String> {
        fs::read_to_string(path).ok()
    }

    fn output(&self, program: &str, args: &[&str]) -> Option<String> {
        let output = Command::new(program).args(args).stdin(Stdio::null()).stderr(Stdio::null()).output().ok()?;
        if !output.status.success() {
            return None;
        }
        String::from_utf8(output.stdout).ok()
    }
}

/// How a compiler takes its options: GCC's (`-c`, `-o`, `-std=`), which GCC
/// and Clang take on every host, or cl.exe's (`/c`, `/Fo`, `/std:`), which
/// cl.exe and clang-cl take.
#[derive(Clone, Copy, Debug, PartialEq)]
pub(crate) enum Dialect {
    Gnu,
    Msvc,
}

/// The compiler chosen for the host and the flags it is given.
pub(crate) struct Plan {
    pub(crate) cxx: Tool,
    pub(crate) dialect: Dialect,
    /// For the code a macro call runs, then the user's flags.
    pub(crate) hot: Vec<String>,
    /// For cold code (`is_cold`), then the user's flags.
    pub(crate) cold: Vec<String>,
    /// For sources that use the C++ standard library (rillo-expand's), then
    /// the user's flags.
    pub(crate) hosted: Vec<String>,
    /// The user's flags alone, and the variable they came from.
    pub(crate) user: Vec<String>,
    pub(crate) user_from: Option<String>,
}

/// The compiler and flags for `host` (a target triple) at cargo's
/// `opt_level`, or why there is no compiler to run.
pub(crate) fn plan(host: &str, opt_level: &str, outside: &dyn Outside) -> Result<Plan, String> {
    let windows = contains(host.as_bytes(), b"-windows");
    let cxx = find_compiler(host, windows, outside)?;
    let dialect = dialect_of(&cxx.words);
    let mut user = Vec::new();
    let mut user_from = None;
    if let Some((key, value)) = lookup(host, "CXXFLAGS", outside) {
        push_words(&mut user, &value);
        user_from = Some(key);
    }
    let fast = match opt_level {
        "0" | "1" => 1,
        "s" | "z" => 0,
        _ => 2,
    };
    let mut hot = Vec::new();
    let mut hosted = Vec::new();
    let mut cold;
    match dialect {
        Dialect::Gnu => {
            // No system header, no C++ runtime: the core's own flags, beside
            // those every object of a shared library needs off Windows.
            let own = ["-std=c++20", "-fno-exceptions", "-fno-rtti", "-nostdinc", "-nostdinc++"];
            let shared: &[&str] =
                if windows { &[] } else { &["-fPIC", "-fvisibility=hidden", "-fvisibility-inlines-hidden"] };
            push_all(&mut hot, &own);
            push_all(&mut hot, shared);
            push_all(&mut hosted, &["-std=c++20"]);
            push_all(&mut hosted, shared);
            // Objects for the macOS that rustc links for (its default, when
            // MACOSX_DEPLOYMENT_TARGET, which the compiler reads, is unset),
            // not for the SDK's, which the linker would warn about.
            if contains(host.as_bytes(), b"-apple-darwin") && outside.var("MACOSX_DEPLOYMENT_TARGET").is_none() {
                let oldest = if host.starts_with("x86_64") { "10.12" } else { "11.0" };
                hot.push(format!("-mmacosx-version-min={}", oldest));
                hosted.push(format!("-mmacosx-version-min={}", oldest));
            }
            cold = hot.clone();
            // -O1 for cargo's usual proc-macro builds. g++ compiles the core
            // at -Og in half the time (1.8 CPU-s instead of 3.4), but its
            // code made expanding 20000 tests 3 % slower (14.9 s against
            // 15.4, interleaved), and expansion must not get slower.
            let (opt, cold_opt) = match fast {
                1 => ("-O1", "-O0"),
                0 => ("-Os", "-Os"),
                _ => ("-O2", "-O0"),
            };
            hot.push(opt.to_string());
            hosted.push(opt.to_string());
            cold.push(cold_opt.to_string());
        }
        Dialect::Msvc => {
            // /X: no standard include path (neither INCLUDE nor the
            // compiler's own); /Zl: no C runtime named in the objects, which
            // get the one rustc links (the DLL one, or the static one with
            // `crt-static`); /utf-8: the sources are UTF-8 whatever the
            // system's code page.
            let own = ["/nologo", "/std:c++20", "/EHs-c-", "/GR-", "/X", "/Zl", "/utf-8"];
            push_all(&mut hot, &own);
            // clang-cl's /X leaves its own headers (stddef.h, ...) in reach,
            // which cl.exe has none of.
            if program_name(&cxx.words).starts_with("clang") {
                hot.push("/clang:-nobuiltininc".to_string());
            }
            cold = hot.clone();
            push_all(&mut hosted, &["/nologo", "/std:c++20", "/EHsc", "/MD", "/utf-8"]);
            // cl has no level between none and all: /O1 (small code) is what
            // -O1 is elsewhere, the cheaper of the two to compile.
            let (opt, cold_opt) = match fast {
                1 => ("/O1", "/Od"),
                0 => ("/O1", "/O1"),
                _ => ("/O2", "/Od"),
            };
            hot.push(opt.to_string());
            hosted.push(opt.to_string());
            cold.push(cold_opt.to_string());
        }
    }
    hot.extend_from_slice(&user);
    cold.extend_from_slice(&user);
    hosted.extend_from_slice(&user);
    Ok(Plan { cxx, dialect, hot, cold, hosted, user, user_from })
}

fn push_all(flags: &mut Vec<String>, words: &[&str]) {
    for word in words {
        flags.push(word.to_string());
    }
}

/// cl-style for `cl`, `clang-cl` (`clang-cl-14`, ...) and any compiler
/// given `--driver-mode=cl`; GCC-style for every other.
pub(crate) fn dialect_of(words: &[String]) -> Dialect {
    let name = program_name(words);
    if name == "cl" || name.starts_with("clang-cl") || words[1..].iter().any(|w| w == "--driver-mode=cl") {
        Dialect::Msvc
    } else {
        Dialect::Gnu
    }
}

/// The program's file name in lower case, without `.exe`.
fn program_name(words: &[String]) -> String {
    let mut name = words[0].to_ascii_lowercase();
    if let Some(at) = name.rfind(&['/', '\\'][..]) {
        name = name[at + 1..].to_string();
    }
    match name.strip_suffix(".exe") {
        Some(stem) => stem.to_string(),
        None => name,
    }
}

/// The names a tool or its flags are looked up under, in order:
/// `NAME_<host>`, `NAME_<host with _>`, `HOST_NAME`, `NAME`.
fn keys(host: &str, name: &str) -> [String; 4] {
    [
        format!("{}_{}", name, host),
        format!("{}_{}", name, replace_chars(host, &['-'], '_')),
        format!("HOST_{}", name),
        name.to_string(),
    ]
}

/// The first of `keys(host, name)` that is set, with its value.
fn lookup(host: &str, name: &str, outside: &dyn Outside) -> Option<(String, String)> {
    let mut found = None;
    for key in keys(host, name) {
        let value = outside.var(&key);
        if found.is_none() {
            if let Some(value) = value {
                if !value.trim().is_empty() {
                    found = Some((key, value));
                }
            }
        }
    }
    found
}

/// A compiler given as a command line (`ccache g++`): program and leading
/// arguments, how it was chosen, and what else could have been, for the
/// messages.
pub(crate) struct Tool {
    pub(crate) words: Vec<String>,
    /// `from CXX`, `the default: none of ... is set`, `found through ...`.
    pub(crate) how: String,
    /// Where the compiler is looked for and how to choose another.
    pub(crate) advice: String,
}

impl Tool {
    fn command(&self) -> Command {
        let mut cmd = Command::new(&self.words[0]);
        cmd.args(&self.words[1..]);
        cmd
    }

    /// `` `/usr/bin/g++-9` (from CXX) ``, `` `ccache` with `g++` (from CXX) ``.
    fn chosen(&self) -> String {
        if self.words.len() == 1 {
            format!("`{}` ({})", self.words[0], self.how)
        } else {
            format!("`{}` with `{}` ({})", self.words[0], joined(&self.words[1..], " "), self.how)
        }
    }
}

/// The words of a compiler named by a variable. A value that names an
/// existing file is the program, spaces and all (`C:\Program
/// Files\LLVM\bin\clang-cl.exe`); else a program in double quotes, then its
/// arguments (`"/opt/my tools/g++" -m32`); else words split at whitespace
/// (`ccache g++`).
pub(crate) fn command_words(value: &str, windows: bool, outside: &dyn Outside) -> Vec<String> {
    let value = value.trim();
    let mut words = Vec::new();
    if outside.is_file(value) || (windows && outside.is_file(&format!("{}.exe", value))) {
        words.push(value.to_string());
    } else if let Some(rest) = value.strip_prefix('"') {
        match rest.find('"') {
            Some(end) => {
                words.push(rest[..end].to_string());
                push_words(&mut words, &rest[end + 1..]);
            }
            None => words.push(rest.to_string()),
        }
    } else {
        push_words(&mut words, value);
    }
    words
}

fn find_compiler(host: &str, windows: bool, outside: &dyn Outside) -> Result<Tool, String> {
    let keys = joined(&keys(host, "CXX"), ", ");
    let msvc = contains(host.as_bytes(), b"-windows-msvc");
    let default = if msvc {
        "cl.exe on PATH, in %VCToolsInstallDir%, or in the Visual Studio that vswhere.exe finds"
    } else if contains(host.as_bytes(), b"-windows-gnu") {
        "`g++` on PATH"
    } else {
        "`c++` on PATH"
    };
    let advice =
        format!("The compiler is the first of {} that is set, else {}; set CXX to the program to use.", keys, default);
    if let Some((key, value)) = lookup(host, "CXX", outside) {
        return Ok(Tool { words: command_words(&value, windows, outside), how: format!("from {}", key), advice });
    }
    let mut how = format!("the default: none of {} is set", keys);
    let program = if msvc {
        match find_cl(host, outside) {
            Some((path, found)) => {
                how = found;
                path
            }
            None => return Err(format!(
                "rillo-macros found no C++ compiler to build its core: none of {} is set, and no cl.exe is on PATH, \
                     in %VCToolsInstallDir% or in a Visual Studio with the C++ tools that {} finds. \
                     Install Visual Studio's C++ build tools, or set CXX to the cl.exe or clang-cl to use.",
                keys,
                vswhere_path(outside)
            )),
        }
    } else if contains(host.as_bytes(), b"-windows-gnu") {
        "g++".to_string()
    } else {
        "c++".to_string()
    };
    Ok(Tool { words: vec![program], how, advice })
}

/// `C:\Program Files (x86)\Microsoft Visual Studio\Installer\vswhere.exe`,
/// where the Visual Studio installer puts it.
fn vswhere_path(outside: &dyn Outside) -> String {
    let base = outside.var("ProgramFiles(x86)").unwrap_or_else(|| "C:\\Program Files (x86)".to_string());
    format!("{}\\Microsoft Visual Studio\\Installer\\vswhere.exe", base.trim_end_matches('\\'))
}

/// cl.exe for an MSVC host, and how it was found: on PATH (a developer
/// prompt), in the tools of the prompt's `VCToolsInstallDir`, or in the
/// default tools of the latest Visual Studio with the C++ tools.
fn find_cl(host: &str, outside: &dyn Outside) -> Option<(String, String)> {
    if let Some(path) = outside.var("PATH") {
        for dir in path.split(';') {
            let dir = dir.trim_matches('"');
            if !dir.is_empty() {
                let cl = format!("{}\\cl.exe", dir.trim_end_matches('\\'));
                if outside.is_file(&cl) {
                    return Some((cl, "found on PATH".to_string()));
                }
            }
        }
    }
    // The host's own compiler: Host<arch>\<arch>.
    let (arch, component) = match host.split('-').next() {
        Some("x86_64") => ("x64", "Microsoft.VisualStudio.Component.VC.Tools.x86.x64"),
        Some("i686") | Some("i586") => ("x86", "Microsoft.VisualStudio.Component.VC.Tools.x86.x64"),
        Some("aarch64") => ("arm64", "Microsoft.VisualStudio.Component.VC.Tools.ARM64"),
        _ => return None,
    };
    let in_tools = |tools: &str| format!("{}\\bin\\Host{}\\{}\\cl.exe", tools.trim_end_matches('\\'), arch, arch);
    if let Some(tools) = outside.var("VCToolsInstallDir") {
        let cl = in_tools(&tools);
        if outside.is_file(&cl) {
            return Some((cl, "found in %VCToolsInstallDir%".to_string()));
        }
    }
    let vswhere = vswhere_path(outside);
    if !outside.is_file(&vswhere) {
        return None;
    }
    let args = ["-latest", "-products", "*", "-requires", component, "-property", "installationPath", "-utf8"];
    let printed = outside.output(&vswhere, &args)?;
    let install = printed.lines().next()?.trim();
    let vc = format!("{}\\VC", install.trim_end_matches('\\'));
    let version = outside.read(&format!("{}\\Auxiliary\\Build\\Microsoft.VCToolsVersion.default.txt", vc))?;
    let cl = in_tools(&format!("{}\\Tools\\MSVC\\{}", vc, version.trim()));
    if outside.is_file(&cl) {
        Some((cl, "found through vswhere.exe".to_string()))
    } else {
        None
    }
}

fn push_words(words: &mut Vec<String>, text: &str) {
    for word in text.split_whitespace() {
        words.push(word.to_string());
    }
}

/// Whether a source belongs to the lexer (`src/lexer/`): the plug-in
/// receives its tokens from the compiler and lexes nothing but the path of a
/// `crate = "…"` option, a few bytes per call that has one, so the lexer is
/// compiled without optimisation (in a unit of its own: units share one set
/// of flags). With it at -O1 in the other units, this script's run took
/// 1.07 s and 2.88 CPU-s instead of 0.85 and 2.70 (4 units, 15 cores), and
/// 1.73 s instead of 1.39 with 2 units.
fn is_cold(src: &Path, source: &Path) -> bool {
    match source.strip_prefix(src) {
        Ok(relative) => relative.starts_with("lexer"),
        Err(_) => false,
    }
}

/// Why a compiler's run failed.
enum Failure {
    /// The program could not be started at all.
    Launch(io::Error),
    /// It ran and failed; the command and its output.
    Failed(String),
    /// The compiler does not compile C++20 with the flags given; the
    /// probe's first error.
    NoCxx20(String),
}

impl Failure {
    fn explain(&self, plan: &Plan) -> String {
        let tool = &plan.cxx;
        match self {
            Failure::Launch(error) => {
                // `/opt/my tools/g++`, not found whole, was split at the space.
                let split = if tool.words.len() > 1 {
                    " A compiler's path with spaces is taken whole when it names a file, or when it is in double quotes."
                } else {
                    ""
                };
                format!(
                    "rillo-macros could not run {} to build its core: {}.{} {}",
                    tool.chosen(),
                    error,
                    split,
                    tool.advice
                )
            }
            Failure::NoCxx20(first_error) => {
                let with = match &plan.user_from {
                    Some(key) => format!(" with the flags `{}` (from {})", joined(&plan.user, " "), key),
                    None => String::new(),
                };
                format!(
                    "the C++ compiler {}{} does not compile C++20, which the core of rillo-macros is written in \
                     (GCC 10, Clang 12 and Visual Studio 2019 16.11 or later do): {}. {}",
                    tool.chosen(),
                    with,
                    first_error,
                    tool.advice
                )
            }
            Failure::Failed(message) => message.clone(),
        }
    }
}

/// A compiler's run, started: the command (for the message if it fails) and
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

/// The first line of a compiler's output that reports an error: `error:`
/// in GCC's and Clang's, `: error C2065:` or `: fatal error C1083:` in
/// cl's.
fn first_error(message: &str) -> Option<&str> {
    for line in message.lines() {
        if contains(line.as_bytes(), b"error:") || contains(line.as_bytes(), b"error C") {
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
    plan: &'a Plan,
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
    /// translation units at once (`finish_all` gives the objects), and the
    /// hosted sources file by file. Each unit is a generated file that
    /// includes a share of the sources (see `partition`): the core's headers
    /// and the templates they instantiate are then compiled once per unit
    /// instead of once per source. A unit that fails (two sources defining
    /// the same file-local name, say) is compiled again source by source, so
    /// that such a clash costs time, never the build, and a real error is
    /// reported for its own file.
    fn start_all(&self, sources: &[PathBuf], hosted: &[PathBuf]) -> Vec<UnitRun<'a>> {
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
            runs.push(self.start_unit(k, unit, &self.plan.hot));
        }
        if !cold.is_empty() {
            let k = runs.len();
            runs.push(self.start_unit(k, cold, &self.plan.cold));
        }
        if !hosted.is_empty() {
            let object = self.obj_dir.join("hosted");
            runs.push(UnitRun { sources: hosted.to_vec(), flags: &self.plan.hosted, object, run: None });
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
    /// src/, found through the include path: a header name cannot hold every
    /// character a checkout's path may; a unit with such a name, or one
    /// source, is compiled file by file (`finish_unit`).
    fn start_unit(&self, k: usize, sources: Vec<PathBuf>, flags: &'a [String]) -> UnitRun<'a> {
        let object = self.object(&format!("unit-{}", k));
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
            let object = self.object_for(source);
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

    /// Whether the compiler takes the C++20 the core is written in, with our
    /// flags and the user's, tried on a few lines once a unit has failed: a
    /// compiler too old for it, or told to compile another standard, would
    /// fail every source, and saying so once is clearer.
    fn check_cxx20(&self, k: usize) -> Result<(), Failure> {
        let probe = self.obj_dir.join(format!("cxx20-probe-{}.cpp", k));
        let text = "template <class T> concept Sized = requires(T t) { t.size(); };\n\
                    struct S { int a; friend bool operator==(const S&, const S&) = default; };\n\
                    struct V { int size() const { return 1; } };\n\
                    static_assert(Sized<V> && S{1} == S{1});\n\
                    consteval int twice(int n) { return 2 * n; }\n\
                    static_assert(twice(2) == 4);\n";
        if fs::write(&probe, text).is_err() {
            return Ok(());
        }
        let mut cmd = self.plan.cxx.command();
        cmd.args(&self.plan.hot);
        match self.plan.dialect {
            Dialect::Gnu => cmd.arg("-fsyntax-only").arg(&probe),
            Dialect::Msvc => cmd.arg("/Zs").arg(joined_arg("/Tp", &probe)),
        };
        match finish(start(cmd)) {
            Err(Failure::Failed(message)) => {
                let first = first_error(&message).unwrap_or("it refused a C++20 test file");
                Err(Failure::NoCxx20(first.to_string()))
            }
            other => other,
        }
    }

    /// The object of a unit or source named `stem`.
    fn object(&self, stem: &str) -> PathBuf {
        let extension = if self.plan.dialect == Dialect::Msvc { "obj" } else { "o" };
        self.obj_dir.join(format!("{}.{}", stem, extension))
    }

    fn object_for(&self, source: &Path) -> PathBuf {
        let relative = match source.strip_prefix(self.src) {
            Ok(relative) => relative,
            Err(_) => Path::new(source.file_name().expect("a file")),
        };
        let name = replace_chars(&relative.to_string_lossy(), &['/', '\\'], '-');
        self.object(name.strip_suffix(".cpp").unwrap_or(&name))
    }

    fn start_compile(&self, source: &Path, object: &Path, flags: &[String]) -> Run {
        let mut cmd = self.plan.cxx.command();
        match self.plan.dialect {
            Dialect::Gnu => cmd.arg("-I").arg(self.src).args(flags).arg("-c").arg(source).arg("-o").arg(object),
            // Paths joined to their options: clang-cl would take a bare
            // `/home/...` for an option.
            Dialect::Msvc => cmd
                .arg(joined_arg("/I", self.src))
                .args(flags)
                .arg("/c")
                .arg(joined_arg("/Tp", source))
                .arg(joined_arg("/Fo", object)),
        };
        start(cmd)
    }
}

/// `option` and `path` as one argument, as in `/Fo<path>`.
fn joined_arg(option: &str, path: &Path) -> OsString {
    let mut arg = OsString::from(option);
    arg.push(path);
    arg
}

/// The name under which `#include "…"` finds `source` through the include
/// path src/, when it holds only characters that need no escaping in a
/// header name.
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

#[cfg(test)]
mod tests {
    //! The choice of compiler and flags for hosts this machine is not:
    //! each case a host triple and an outside world of tables.

    use super::*;

    /// Variables, files, and the installation path vswhere.exe prints.
    #[derive(Default)]
    struct World {
        vars: Vec<(&'static str, &'static str)>,
        files: Vec<(&'static str, &'static str)>,
        vswhere_prints: Option<&'static str>,
    }

    impl Outside for World {
        fn var(&self, key: &str) -> Option<String> {
            self.vars.iter().find(|(k, _)| *k == key).map(|(_, v)| v.to_string())
        }
        fn is_file(&self, path: &str) -> bool {
            self.files.iter().any(|(p, _)| *p == path)
        }
        fn read(&self, path: &str) -> Option<String> {
            self.files.iter().find(|(p, _)| *p == path).map(|(_, text)| text.to_string())
        }
        fn output(&self, program: &str, args: &[&str]) -> Option<String> {
            let asks_path = args.windows(2).any(|w| w == ["-property", "installationPath"]);
            if self.is_file(program) && program.ends_with("\\vswhere.exe") && asks_path {
                self.vswhere_prints.map(|text| text.to_string())
            } else {
                None
            }
        }
    }

    fn world(vars: &[(&'static str, &'static str)], files: &[&'static str]) -> World {
        World { vars: vars.to_vec(), files: files.iter().map(|f| (*f, "")).collect(), vswhere_prints: None }
    }

    const MSVC: &str = "x86_64-pc-windows-msvc";
    const VSWHERE: &str = "C:\\Program Files (x86)\\Microsoft Visual Studio\\Installer\\vswhere.exe";
    const VS_VERSION: &str = "C:\\Program Files\\Microsoft Visual Studio\\2022\\Community\\VC\\Auxiliary\\Build\\Microsoft.VCToolsVersion.default.txt";
    const VS_CL: &str = "C:\\Program Files\\Microsoft Visual Studio\\2022\\Community\\VC\\Tools\\MSVC\\14.38.33130\\bin\\Hostx64\\x64\\cl.exe";

    /// A Visual Studio that vswhere.exe finds, its cl.exe for x64 hosts.
    fn visual_studio(mut world: World) -> World {
        world.vars.push(("ProgramFiles(x86)", "C:\\Program Files (x86)"));
        world.files.push((VSWHERE, ""));
        world.files.push((VS_VERSION, "14.38.33130\r\n"));
        world.files.push((VS_CL, ""));
        world.vswhere_prints = Some("C:\\Program Files\\Microsoft Visual Studio\\2022\\Community\r\n");
        world
    }

    fn chosen(host: &str, world: &World) -> (Vec<String>, Dialect, String) {
        match plan(host, "0", world) {
            Ok(plan) => (plan.cxx.words, plan.dialect, plan.cxx.how),
            Err(message) => panic!("{}: no compiler: {}", host, message),
        }
    }

    #[test]
    fn compiler_and_dialect_per_host() {
        use Dialect::{Gnu, Msvc};
        const VS_TOOLS: &str = "C:\\VS\\VC\\Tools\\MSVC\\14.29.30133\\";
        const VS_TOOLS_CL: &str = "C:\\VS\\VC\\Tools\\MSVC\\14.29.30133\\bin\\Hostx64\\x64\\cl.exe";
        const PATH_CL: &str = "C:\\BuildTools\\bin\\cl.exe";
        let cases: Vec<(&str, World, &[&str], Dialect, &str)> = vec![
            ("x86_64-unknown-linux-gnu", world(&[], &[]), &["c++"], Gnu, "the default"),
            ("aarch64-unknown-linux-musl", world(&[], &[]), &["c++"], Gnu, "the default"),
            ("x86_64-unknown-freebsd", world(&[], &[]), &["c++"], Gnu, "the default"),
            ("aarch64-apple-darwin", world(&[], &[]), &["c++"], Gnu, "the default"),
            ("x86_64-pc-windows-gnu", world(&[], &[]), &["g++"], Gnu, "the default"),
            (
                "x86_64-unknown-linux-gnu",
                world(&[("CXX", "ccache g++-12")], &[]),
                &["ccache", "g++-12"],
                Gnu,
                "from CXX",
            ),
            // The first of the four names that is set, for the host given.
            (
                "x86_64-unknown-linux-gnu",
                world(&[("CXX", "g++"), ("HOST_CXX", "clang++"), ("CXX_x86_64_unknown_linux_gnu", "g++-12")], &[]),
                &["g++-12"],
                Gnu,
                "from CXX_x86_64_unknown_linux_gnu",
            ),
            (
                "x86_64-unknown-linux-gnu",
                world(&[("CXX_x86_64_unknown_linux_gnu", "g++-12"), ("CXX_x86_64-unknown-linux-gnu", "g++-13")], &[]),
                &["g++-13"],
                Gnu,
                "from CXX_x86_64-unknown-linux-gnu",
            ),
            (
                "x86_64-unknown-linux-gnu",
                world(&[("CXX", "g++"), ("HOST_CXX", "clang++"), ("CXX_aarch64-apple-darwin", "cl")], &[]),
                &["clang++"],
                Gnu,
                "from HOST_CXX",
            ),
            // On MSVC hosts: CXX first, in either dialect.
            (MSVC, visual_studio(world(&[("CXX", "clang-cl")], &[])), &["clang-cl"], Msvc, "from CXX"),
            (
                MSVC,
                world(
                    &[("CXX", "C:\\Program Files\\LLVM\\bin\\clang-cl.exe")],
                    &["C:\\Program Files\\LLVM\\bin\\clang-cl.exe"],
                ),
                &["C:\\Program Files\\LLVM\\bin\\clang-cl.exe"],
                Msvc,
                "from CXX",
            ),
            (MSVC, world(&[("CXX", "clang++")], &[]), &["clang++"], Gnu, "from CXX"),
            (MSVC, world(&[("CXX", "clang --driver-mode=cl")], &[]), &["clang", "--driver-mode=cl"], Msvc, "from CXX"),
            // Then a developer prompt's cl.exe, on PATH before its tools folder.
            (
                MSVC,
                visual_studio(world(
                    &[("PATH", "C:\\Windows;\"C:\\BuildTools\\bin\\\""), ("VCToolsInstallDir", VS_TOOLS)],
                    &[PATH_CL, VS_TOOLS_CL],
                )),
                &[PATH_CL],
                Msvc,
                "found on PATH",
            ),
            (
                MSVC,
                visual_studio(world(&[("PATH", "C:\\Windows"), ("VCToolsInstallDir", VS_TOOLS)], &[VS_TOOLS_CL])),
                &[VS_TOOLS_CL],
                Msvc,
                "found in %VCToolsInstallDir%",
            ),
            // Then the latest Visual Studio's default tools.
            (MSVC, visual_studio(world(&[("PATH", "C:\\Windows")], &[])), &[VS_CL], Msvc, "found through vswhere.exe"),
        ];
        for (host, world, words, dialect, how) in cases {
            let (got_words, got_dialect, got_how) = chosen(host, &world);
            assert_eq!(
                (got_words.as_slice(), got_dialect),
                (words.iter().map(|w| w.to_string()).collect::<Vec<_>>().as_slice(), dialect),
                "{}",
                host
            );
            assert!(got_how.starts_with(how), "{}: chosen {:?}, said {:?}", host, got_words, got_how);
        }
    }

    #[test]
    fn vswhere_gives_the_hosts_own_compiler() {
        let host_cl = "C:\\VS\\VC\\Tools\\MSVC\\14.40.33807\\bin\\Hostarm64\\arm64\\cl.exe";
        let cross_cl = "C:\\VS\\VC\\Tools\\MSVC\\14.40.33807\\bin\\Hostx64\\x64\\cl.exe";
        let mut arm = world(&[("ProgramFiles(x86)", "D:\\x86 programs\\")], &[host_cl, cross_cl]);
        let vswhere = "D:\\x86 programs\\Microsoft Visual Studio\\Installer\\vswhere.exe";
        arm.files.push((vswhere, ""));
        arm.files.push(("C:\\VS\\VC\\Auxiliary\\Build\\Microsoft.VCToolsVersion.default.txt", "14.40.33807\n"));
        arm.vswhere_prints = Some("C:\\VS\\\n");
        let (words, _, _) = chosen("aarch64-pc-windows-msvc", &arm);
        assert_eq!(words, [host_cl]);
        // The version file names tools that are not there: no compiler.
        let mut stale = visual_studio(World::default());
        stale.files.retain(|(path, _)| *path != VS_CL);
        assert!(plan(MSVC, "0", &stale).is_err());
    }

    #[test]
    fn no_compiler_on_msvc_says_what_was_looked_for() {
        let message = match plan(MSVC, "0", &world(&[("PATH", "C:\\Windows")], &[])) {
            Ok(plan) => panic!("chose {:?}", plan.cxx.words),
            Err(message) => message,
        };
        for needle in [
            "CXX_x86_64-pc-windows-msvc, CXX_x86_64_pc_windows_msvc, HOST_CXX, CXX",
            "cl.exe",
            "PATH",
            "%VCToolsInstallDir%",
            VSWHERE,
            "set CXX",
        ] {
            assert!(message.contains(needle), "{:?} not in {:?}", needle, message);
        }
    }

    #[test]
    fn compiler_value_with_spaces() {
        let cases: &[(&str, &[&str], bool, &[&str])] = &[
            // A value naming an existing file is the program as a whole.
            ("/opt/my tools/g++", &["/opt/my tools/g++"], false, &["/opt/my tools/g++"]),
            ("  /opt/my tools/g++ ", &["/opt/my tools/g++"], false, &["/opt/my tools/g++"]),
            (
                "C:\\Program Files\\LLVM\\bin\\clang-cl",
                &["C:\\Program Files\\LLVM\\bin\\clang-cl.exe"],
                true,
                &["C:\\Program Files\\LLVM\\bin\\clang-cl"],
            ),
            // A quoted program, then its arguments.
            ("\"/opt/my tools/g++\" -m32 -g", &[], false, &["/opt/my tools/g++", "-m32", "-g"]),
            (
                "\"C:\\Program Files\\LLVM\\bin\\clang-cl.exe\"",
                &[],
                true,
                &["C:\\Program Files\\LLVM\\bin\\clang-cl.exe"],
            ),
            // Else words.
            ("ccache  clang++ -m32", &[], false, &["ccache", "clang++", "-m32"]),
            ("/opt/my tools/g++", &[], false, &["/opt/my", "tools/g++"]),
            // `.exe` is tried only on Windows.
            ("/opt/my tools/g++", &["/opt/my tools/g++.exe"], false, &["/opt/my", "tools/g++"]),
        ];
        for (value, files, windows, words) in cases {
            assert_eq!(command_words(value, *windows, &world(&[], files)), *words, "{:?}", value);
        }
    }

    #[test]
    fn dialect_of_compiler_names() {
        let cases: &[(&[&str], Dialect)] = &[
            (&["cl"], Dialect::Msvc),
            (&["CL.EXE"], Dialect::Msvc),
            (&["C:\\VS\\bin\\Hostx64\\x64\\cl.exe"], Dialect::Msvc),
            (&["clang-cl-14"], Dialect::Msvc),
            (&["/usr/lib/llvm-14/bin/clang-cl"], Dialect::Msvc),
            (&["clang", "--target=x86_64-pc-windows-msvc", "--driver-mode=cl"], Dialect::Msvc),
            (&["clang++"], Dialect::Gnu),
            (&["x86_64-w64-mingw32-g++"], Dialect::Gnu),
            (&["/opt/cl/bin/g++"], Dialect::Gnu),
            (&["ccache", "cl"], Dialect::Gnu),
            (&["mycl"], Dialect::Gnu),
        ];
        for (words, dialect) in cases {
            let words: Vec<String> = words.iter().map(|w| w.to_string()).collect();
            assert_eq!(dialect_of(&words), *dialect, "{:?}", words);
        }
    }

    /// What the core is compiled with on each kind of host: no system
    /// header, no exceptions, no RTTI, in the compiler's dialect; objects for
    /// a shared library off Windows; the standard library only for hosted
    /// sources.
    #[test]
    fn flags_per_host() {
        let gnu_core = ["-std=c++20", "-fno-exceptions", "-fno-rtti", "-nostdinc", "-nostdinc++"];
        let unix_shared = ["-fPIC", "-fvisibility=hidden"];
        let msvc_core = ["/std:c++20", "/EHs-c-", "/GR-", "/X", "/Zl"];
        let unix_core = [&gnu_core[..], &unix_shared[..]].concat();
        let clang_cl_core = [&msvc_core[..], &["/clang:-nobuiltininc"][..]].concat();
        // The host, its variables, flags the core gets and flags it does not.
        type Case<'a> = (&'a str, &'a [(&'static str, &'static str)], &'a [&'a str], &'a [&'a str]);
        let cases: &[Case] = &[
            ("x86_64-unknown-linux-gnu", &[], &unix_core, &[]),
            ("x86_64-unknown-netbsd", &[("CXX", "clang++")], &unix_core, &[]),
            ("x86_64-apple-darwin", &[], &unix_core, &[]),
            ("x86_64-pc-windows-gnu", &[], &gnu_core, &unix_shared),
            ("x86_64-pc-windows-msvc", &[("CXX", "clang++")], &gnu_core, &unix_shared),
            ("x86_64-pc-windows-msvc", &[("CXX", "cl")], &msvc_core, &["/clang:-nobuiltininc"]),
            ("i686-pc-windows-msvc", &[("CXX", "clang-cl")], &clang_cl_core, &[]),
            ("x86_64-pc-windows-msvc", &[("CXX", "clang --driver-mode=cl")], &clang_cl_core, &[]),
        ];
        for (host, vars, has, has_not) in cases {
            let plan = plan(host, "0", &world(vars, &[])).expect("a compiler");
            for flags in [&plan.hot, &plan.cold] {
                for flag in has.iter() {
                    assert!(flags.iter().any(|f| f == flag), "{}: {} not in {:?}", host, flag, flags);
                }
                for flag in has_not.iter() {
                    assert!(!flags.iter().any(|f| f == flag), "{}: {} in {:?}", host, flag, flags);
                }
                // One dialect: no GCC-style flag for cl, no cl-style one for GCC.
                let other = if plan.dialect == Dialect::Msvc { '-' } else { '/' };
                assert!(!flags.iter().any(|f| f.starts_with(other)), "{}: {:?}", host, flags);
            }
            for flag in ["-nostdinc", "-nostdinc++", "-fno-exceptions", "-fno-rtti", "/X", "/EHs-c-", "/GR-", "/Zl"] {
                assert!(!plan.hosted.iter().any(|f| f == flag), "{}: hosted sources get {}", host, flag);
            }
        }
    }

    #[test]
    fn optimisation_follows_opt_level() {
        let cases = [
            ("0", "clang++", "-O1", "-O0"),
            ("1", "g++", "-O1", "-O0"),
            ("2", "clang++", "-O2", "-O0"),
            ("3", "clang++", "-O2", "-O0"),
            ("s", "clang++", "-Os", "-Os"),
            ("z", "clang++", "-Os", "-Os"),
            ("0", "clang-cl", "/O1", "/Od"),
            ("3", "clang-cl", "/O2", "/Od"),
            ("s", "clang-cl", "/O1", "/O1"),
        ];
        let levels = ["-O0", "-Og", "-O1", "-O2", "-O3", "-Os", "/Od", "/O1", "/O2"];
        for (opt_level, cxx, hot, cold) in cases {
            let plan = plan(MSVC, opt_level, &world(&[("CXX", cxx)], &[])).expect("a compiler");
            let level = |flags: &[String]| -> Vec<String> {
                flags.iter().filter(|f| levels.contains(&f.as_str())).cloned().collect()
            };
            assert_eq!(
                (level(&plan.hot), level(&plan.cold)),
                (vec![hot.to_string()], vec![cold.to_string()]),
                "{} {}",
                cxx,
                opt_level
            );
        }
    }

    #[test]
    fn macos_objects_for_rustcs_oldest_macos() {
        let cases = [
            ("aarch64-apple-darwin", None, Some("-mmacosx-version-min=11.0")),
            ("x86_64-apple-darwin", None, Some("-mmacosx-version-min=10.12")),
            // The compiler reads the variable itself.
            ("aarch64-apple-darwin", Some("13.0"), None),
            ("x86_64-unknown-linux-gnu", None, None),
        ];
        for (host, deployment_target, flag) in cases {
            let mut vars = vec![("CXX", "clang++")];
            if let Some(version) = deployment_target {
                vars.push(("MACOSX_DEPLOYMENT_TARGET", version));
            }
            let plan = plan(host, "0", &world(&vars, &[])).expect("a compiler");
            for flags in [&plan.hot, &plan.cold, &plan.hosted] {
                let got: Vec<&String> = flags.iter().filter(|f| f.starts_with("-mmacosx-version-min=")).collect();
                assert_eq!(got.first().map(|f| f.as_str()), flag, "{} {:?}", host, deployment_target);
                assert!(got.len() <= 1);
            }
        }
    }

    #[test]
    fn user_flags_come_last() {
        let vars =
            [("CXXFLAGS", "-std=c++17"), ("CXXFLAGS_x86_64_unknown_linux_gnu", "-std=c++17 -Wall"), ("CXX", "g++")];
        let plan = plan("x86_64-unknown-linux-gnu", "0", &world(&vars, &[])).expect("a compiler");
        assert_eq!(plan.user, ["-std=c++17", "-Wall"]);
        assert_eq!(plan.user_from.as_deref(), Some("CXXFLAGS_x86_64_unknown_linux_gnu"));
        for flags in [&plan.hot, &plan.cold, &plan.hosted] {
            assert_eq!(flags[flags.len() - 2..], ["-std=c++17", "-Wall"]);
        }
    }

    #[test]
    fn first_error_in_each_dialect() {
        let cases = [
            (
                "In file included from a.cpp:1:\nb.h:2:3: error: unknown type name 'x'\n",
                Some("b.h:2:3: error: unknown type name 'x'"),
            ),
            (
                "a.cpp\r\nC:\\src\\a.cpp(3): error C2065: 'x': undeclared identifier\r\n",
                Some("C:\\src\\a.cpp(3): error C2065: 'x': undeclared identifier"),
            ),
            (
                "a.cpp(1): fatal error C1083: Cannot open include file: 'stddef.h'\n",
                Some("a.cpp(1): fatal error C1083: Cannot open include file: 'stddef.h'"),
            ),
            ("a.cpp:1:1: warning: unused\n", None),
        ];
        for (output, first) in cases {
            assert_eq!(first_error(output), first);
        }
    }
}
