// Hand-written signatures that rustc accepts (checked with `rustc --edition 2021 --crate-type lib`).

/// Doc comments and attributes stand above.
#[inline]
#[allow(unused)]
pub fn plain() {}

pub(crate) async fn asynchronous() -> u8 { 1 }

const fn constant() -> usize { 3 }

pub const unsafe fn const_unsafe() {}

unsafe fn unsafe_fn(_p: *const u8, _q: *mut *const [u8; 4]) {}

pub unsafe extern "C" fn c_variadic_like(_a: u32) -> i32 { 0 }

extern "C" fn c_abi(_a: u8) {}

extern fn default_abi() {}

fn r#match() {}

fn generic<'a, 'b: 'a, T: Clone + ?Sized + 'a, U, const N: usize>(_t: &'a T, _u: [U; N]) {}

fn const_params<const N: usize, const M: u8, const B: bool>() {}

fn const_args() -> [u8; { 2 + 2 }] { [0; 4] }

fn const_generic_use() -> Foo<{ 1 + 2 }, 3, -4, true> { Foo }

fn where_clauses<T, U>(_t: T, _u: U) -> Option<T>
where
    T: Clone + Send + 'static,
    U: for<'x> Fn(&'x T) -> &'x T,
    Vec<T>: Default,
    for<'y> &'y U: Copy,
    'static: 'static,
{
    None
}

fn empty_where() where {}

fn trailing_where<T>() where T: Copy, {}

fn plus_trailing<T: Copy +>() where T: Clone + {}

fn higher_ranked<F>(_f: F) where F: for<'a> FnMut(&'a str) -> Option<&'a str> {}

fn patterns((a, b): (u8, u8), Pair { x, .. }: Pair, mut m: u8, _: u8, &(c, d): &(u8, u8), [e, f]: [u8; 2], Wrap(g): Wrap<u8>) -> u8 {
    a + b + x + m + c + d + e + f + g
}

fn attributed(#[allow(unused)] a: u8, #[cfg(all())] #[allow(unused)] b: u8) {}

fn impl_trait_return() -> impl Iterator<Item = u8> + Send + 'static { std::iter::empty() }

fn impl_fn_return() -> impl Fn() -> u8 { || 1 }

fn impl_fn_return_plus() -> impl Fn(u8) -> u8 + Clone { |x| x }

fn impl_fn_mut_unit() -> impl FnMut() { || {} }

fn dyn_return() -> Box<dyn std::error::Error + Send + Sync + 'static> { todo!() }

fn dyn_generic_before_body() -> Box<dyn AsRef<str>> { Box::new(String::new()) }

fn qualified<T: Iterator>(_t: T) -> <T as Iterator>::Item where T::Item: Default { Default::default() }

fn self_qualified<T: Iterator>(_t: T) -> Option<<T as IntoIterator>::Item> { None }

fn fn_pointers(_a: fn(), _b: unsafe extern "C" fn(u8, ...) -> u8, _c: for<'a> fn(&'a u8) -> &'a u8, _d: fn(x: u8, _: u8)) {}

fn tuples_and_never(_a: (), _b: (u8,), _c: ((u8, u16), &[u8]), _d: &(dyn Send)) {}

fn references<'a>(_a: &'a mut &'a &'a u8, _b: &&u8, _c: &'static str) {}

fn never_returns() -> ! { loop {} }

fn infer_in_generics() -> Vec<u8> { Vec::<_>::new() }

fn macro_types() -> vec_type!() { Vec::new() }

fn paths(_a: ::std::vec::Vec<u8>, _b: std::collections::HashMap<u8, Vec<Vec<u8>>>, _c: self::Pair, _d: crate::Pair) {}

fn turbofish_type(_a: Vec::<u8>) {}

fn assoc_bindings<I: Iterator<Item = u8>, J: IntoIterator<Item: Copy, IntoIter: Clone>>(_i: I, _j: J) {}

fn dyn_fn_sugar(_f: &dyn Fn(u8, u16) -> u32, _g: Box<dyn FnOnce() + Send>) {}

fn precise_capture<'a>(x: &'a u8) -> impl Sized + use<'a> { x }

fn async_bound<F: AsyncFn() -> u8>(_f: F) {}

fn shift_right(_a: Vec<Vec<Vec<u8>>>) -> Option<Vec<u8>>{ None }

fn greater_equal<T>(_a: Option<T>)->Vec<T>where T:Copy{ Vec::new() }

fn lifetimes_in_args<'a>(_a: std::borrow::Cow<'a, str>, _b: Box<dyn Iterator<Item = &'a u8> + 'a>) {}

