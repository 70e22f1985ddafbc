//! The C ABI of the core (src/bridge/c_api.h) and safe wrappers over it.

use std::os::raw::c_uchar;

const RILLO_OK: u32 = 0;

#[repr(C)]
struct RilloBuffer {
    data: *mut c_uchar,
    len: usize,
}

extern "C" {
    fn rillo_buffer_free(buffer: RilloBuffer);
    #[cfg(test)]
    fn rillo_macro_count() -> usize;
    #[cfg(test)]
    fn rillo_macro_kind(index: usize) -> u8;
    #[cfg(test)]
    fn rillo_macro_name(index: usize, len: *mut usize) -> *const c_uchar;
    fn rillo_expand(
        name: *const c_uchar,
        name_len: usize,
        args: *const c_uchar,
        args_len: usize,
        input: *const c_uchar,
        input_len: usize,
        out: *mut RilloBuffer,
    ) -> u32;
    #[cfg(feature = "bridge-test")]
    fn rillo_bridge_test_expand(
        name: *const c_uchar,
        name_len: usize,
        args: *const c_uchar,
        args_len: usize,
        input: *const c_uchar,
        input_len: usize,
        out: *mut RilloBuffer,
    ) -> u32;
}

/// A buffer the core allocated, released when dropped.
struct CoreBuffer(RilloBuffer);

impl CoreBuffer {
    fn bytes(&self) -> &[u8] {
        if self.0.data.is_null() {
            &[]
        } else {
            // SAFETY: the core hands out `len` initialized bytes at `data`,
            // which stay valid until rillo_buffer_free.
            unsafe { std::slice::from_raw_parts(self.0.data, self.0.len) }
        }
    }
}

impl Drop for CoreBuffer {
    fn drop(&mut self) {
        // SAFETY: the buffer came from the core and is freed once.
        unsafe { rillo_buffer_free(RilloBuffer { data: self.0.data, len: self.0.len }) }
    }
}

/// The encoded result of a call, or the failure's message.
fn finish(status: u32, out: RilloBuffer) -> Result<Vec<u8>, String> {
    let out = CoreBuffer(out);
    if status == RILLO_OK {
        if out.0.data.is_null() {
            return Err("rillo-macros internal error: no result".to_string());
        }
        return Ok(out.bytes().to_vec());
    }
    if out.0.data.is_null() {
        return Err("rillo-macros: out of memory".to_string());
    }
    Err(String::from_utf8_lossy(out.bytes()).into_owned())
}

/// Runs the macro `name` of the core's table on encoded streams (`args` is
/// ignored for a function-like macro).
pub fn expand(name: &str, args: &[u8], input: &[u8]) -> Result<Vec<u8>, String> {
    let mut out = RilloBuffer { data: std::ptr::null_mut(), len: 0 };
    // SAFETY: every pointer is valid for its length during the call; the
    // core writes `out` before returning.
    let status = unsafe {
        rillo_expand(name.as_ptr(), name.len(), args.as_ptr(), args.len(), input.as_ptr(), input.len(), &mut out)
    };
    finish(status, out)
}

/// Runs one of the core's bridge test entries ("echo", "echo_attribute",
/// "panic").
#[cfg(feature = "bridge-test")]
pub fn bridge_test_expand(name: &str, args: &[u8], input: &[u8]) -> Result<Vec<u8>, String> {
    let mut out = RilloBuffer { data: std::ptr::null_mut(), len: 0 };
    // SAFETY: as in `expand`.
    let status = unsafe {
        rillo_bridge_test_expand(
            name.as_ptr(),
            name.len(),
            args.as_ptr(),
            args.len(),
            input.as_ptr(),
            input.len(),
            &mut out,
        )
    };
    finish(status, out)
}

/// The core's macro table: kind (1 attribute, 2 function-like) and name of
/// each declaration, in order.
#[cfg(test)]
pub fn macro_table() -> Vec<(u8, String)> {
    // SAFETY: the names are static UTF-8 of the length the core reports.
    unsafe {
        (0..rillo_macro_count())
            .map(|i| {
                let mut len = 0usize;
                let name = rillo_macro_name(i, &mut len);
                assert!(!name.is_null());
                let name = std::str::from_utf8(std::slice::from_raw_parts(name, len)).unwrap().to_string();
                (rillo_macro_kind(i), name)
            })
            .collect()
    }
}
