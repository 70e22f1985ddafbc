//! rillo-expand as cargo installs it: the C++ tool beside this file and the
//! core, compiled by build.rs, behind `rillo_expand_main` (run.h).

use std::ffi::CString;
use std::os::raw::{c_char, c_int};
use std::os::unix::ffi::OsStringExt;

extern "C" {
    fn rillo_expand_main(argc: c_int, argv: *mut *mut c_char, version: *const c_char) -> c_int;
}

fn main() {
    // The operating system's arguments hold no NUL byte.
    let args: Vec<CString> =
        std::env::args_os().map(|arg| CString::new(arg.into_vec()).expect("an argument without NUL")).collect();
    let mut argv: Vec<*mut c_char> = args.iter().map(|arg| arg.as_ptr() as *mut c_char).collect();
    argv.push(std::ptr::null_mut());
    // What --version prints: this package's version, NUL-terminated.
    let version = concat!(env!("CARGO_PKG_VERSION"), "\0").as_ptr() as *const c_char;
    let status = unsafe { rillo_expand_main(args.len() as c_int, argv.as_mut_ptr(), version) };
    // exit runs the C++ side's static destructors, which flush its streams.
    std::process::exit(status);
}
