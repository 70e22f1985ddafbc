//! `select!`, in the shape of a runtime's branch selection: the plug-in's
//! two helpers declare the branch output enum and mask, and strip the binding
//! modes of each pattern where the output is matched by reference.

/// Waits on several futures at once.
///
/// ```text
/// select! {
///     biased;                                    // optional, first
///     pattern = future => handler,               // comma optional after a block
///     pattern = future, if condition => handler,
///     else => handler                            // optional, last
/// }
/// ```
///
/// The conditions are evaluated first, then every future expression (the
/// futures of disabled branches too). The enabled futures are polled in the
/// order written; when one completes and its output matches the branch's
/// pattern, its handler runs with the pattern's bindings and is the value of
/// the whole `select!`. A branch whose condition is false, or whose output
/// does not match, is disabled. When every branch is disabled the `else`
/// handler runs; without one `select!` panics. The futures are dropped before
/// the handler runs. Up to 64 branches. (`biased;` is accepted; polling is
/// always in order.)
///
/// ```
/// async fn first_value(allowed: bool) -> u8 {
///     rillo::select! {
///         biased;
///         Some(n) = async { None::<u8> } => n,
///         Some(ref mut n) = async { Some(7u8) }, if allowed => { *n += 1; *n }
///         else => 0,
///     }
/// }
/// ```
#[macro_export]
macro_rules! select {
    // The branches are normalized one at a time, front to back, into
    // `[_ variant (pattern) (future) (condition) (handler)]`, each taking the
    // next variant name; one expansion step per branch, so the depth of the
    // expansion grows with the branch count and the work with its square in
    // the worst case (every step re-reads the branches left as token trees).
    (@branches $done:tt $names:tt) => {
        $crate::select!(@expand $done (::core::panic!("all branches are disabled and there is no else branch")))
    };
    (@branches $done:tt $names:tt else => $otherwise:expr $(,)?) => {
        $crate::select!(@expand $done ($otherwise))
    };
    (@branches $done:tt $names:tt else $($rest:tt)*) => {
        ::core::compile_error!("`else` must be the last branch")
    };
    (@branches $done:tt () $($rest:tt)+) => {
        ::core::compile_error!("up to 64 branches supported")
    };
    // With a condition; a block handler needs no comma.
    (@branches ($($done:tt)*) ($name:ident $($names:ident)*)
        $p:pat = $future:expr, if $condition:expr => $handler:block, $($rest:tt)*) => {
        $crate::select!(@branches ($($done)* [_ $name ($p) ($future) ($condition) ($handler)]) ($($names)*) $($rest)*)
    };
    (@branches ($($done:tt)*) ($name:ident $($names:ident)*)
        $p:pat = $future:expr, if $condition:expr => $handler:block $($rest:tt)*) => {
        $crate::select!(@branches ($($done)* [_ $name ($p) ($future) ($condition) ($handler)]) ($($names)*) $($rest)*)
    };
    (@branches ($($done:tt)*) ($name:ident $($names:ident)*)
        $p:pat = $future:expr, if $condition:expr => $handler:expr, $($rest:tt)*) => {
        $crate::select!(@branches ($($done)* [_ $name ($p) ($future) ($condition) ($handler)]) ($($names)*) $($rest)*)
    };
    (@branches ($($done:tt)*) ($name:ident $($names:ident)*)
        $p:pat = $future:expr, if $condition:expr => $handler:expr) => {
        $crate::select!(@branches ($($done)* [_ $name ($p) ($future) ($condition) ($handler)]) ($($names)*))
    };
    // Without one.
    (@branches ($($done:tt)*) ($name:ident $($names:ident)*)
        $p:pat = $future:expr => $handler:block, $($rest:tt)*) => {
        $crate::select!(@branches ($($done)* [_ $name ($p) ($future) (true) ($handler)]) ($($names)*) $($rest)*)
    };
    (@branches ($($done:tt)*) ($name:ident $($names:ident)*)
        $p:pat = $future:expr => $handler:block $($rest:tt)*) => {
        $crate::select!(@branches ($($done)* [_ $name ($p) ($future) (true) ($handler)]) ($($names)*) $($rest)*)
    };
    (@branches ($($done:tt)*) ($name:ident $($names:ident)*)
        $p:pat = $future:expr => $handler:expr, $($rest:tt)*) => {
        $crate::select!(@branches ($($done)* [_ $name ($p) ($future) (true) ($handler)]) ($($names)*) $($rest)*)
    };
    (@branches ($($done:tt)*) ($name:ident $($names:ident)*)
        $p:pat = $future:expr => $handler:expr) => {
        $crate::select!(@branches ($($done)* [_ $name ($p) ($future) (true) ($handler)]) ($($names)*))
    };
    (@branches $done:tt $names:tt $($rest:tt)+) => {
        ::core::compile_error!(::core::concat!(
            "expected `pattern = future => handler`, `pattern = future, if condition => handler` \
             or a final `else => handler`, found: ",
            ::core::stringify!($($rest)+)
        ))
    };

    (@expand ($([$one:tt $name:ident ($p:pat) ($future:expr) ($condition:expr) ($handler:expr)])*) ($otherwise:expr)) => {{
        // A module of its own, so that the helper's `pub(super)` items are
        // visible here and nowhere else.
        mod __select_util {
            $crate::select_priv_declare_output_enum!(($($one)*));
        }
        // Mutable for a `ref mut` in a handler's pattern.
        #[allow(unused_mut)]
        let mut __select_output = {
            #[allow(unused_mut)]
            let mut disabled: __select_util::Mask = 0;
            {
                #[allow(unused_mut, unused_assignments)]
                let mut bit: __select_util::Mask = 1;
                $(
                    if !$condition {
                        disabled |= bit;
                    }
                    bit = bit.wrapping_shl(1);
                )*
                let _ = bit;
            }
            $(
                let mut $name = ::core::pin::pin!(::core::future::IntoFuture::into_future($future));
            )*
            // The futures live in this block and are dropped before the
            // handler runs, which may use what they borrowed.
            ::core::future::poll_fn(|cx| {
                #[allow(unused_mut, unused_assignments)]
                let mut bit: __select_util::Mask = 1;
                #[allow(unused_mut)]
                let mut pending = false;
                $(
                    if disabled & bit == 0 {
                        match ::core::future::Future::poll($name.as_mut(), cx) {
                            ::core::task::Poll::Ready(out) => {
                                // Matched by reference, so binding modes must go.
                                #[allow(unused_variables)]
                                match &out {
                                    $crate::select_priv_clean_pattern!($p) => {
                                        return ::core::task::Poll::Ready(__select_util::Out::$name(out));
                                    }
                                    #[allow(unreachable_patterns)]
                                    _ => disabled |= bit,
                                }
                            }
                            ::core::task::Poll::Pending => pending = true,
                        }
                    }
                    bit = bit.wrapping_shl(1);
                )*
                let _ = bit;
                if pending {
                    ::core::task::Poll::Pending
                } else {
                    ::core::task::Poll::Ready(__select_util::Out::Disabled)
                }
            })
            .await
        };
        match __select_output {
            $(
                __select_util::Out::$name($p) => $handler,
            )*
            __select_util::Out::Disabled => $otherwise,
            #[allow(unreachable_patterns)]
            _ => ::core::unreachable!("a branch's output no longer matches its pattern"),
        }
    }};

    (biased; $($branches:tt)*) => {
        $crate::select!(@start $($branches)*)
    };
    (@start $($branches:tt)*) => {
        $crate::select!(@branches () (
            _0 _1 _2 _3 _4 _5 _6 _7 _8 _9 _10 _11 _12 _13 _14 _15
            _16 _17 _18 _19 _20 _21 _22 _23 _24 _25 _26 _27 _28 _29 _30 _31
            _32 _33 _34 _35 _36 _37 _38 _39 _40 _41 _42 _43 _44 _45 _46 _47
            _48 _49 _50 _51 _52 _53 _54 _55 _56 _57 _58 _59 _60 _61 _62 _63
        ) $($branches)*)
    };
    ($($branches:tt)*) => {
        $crate::select!(@start $($branches)*)
    };
}
