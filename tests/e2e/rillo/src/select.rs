//! `select!`, in the shape of a runtime's branch selection: the plug-in's
//! two helpers declare the branch output enum and mask, and strip the binding
//! modes of each pattern where the output is matched by reference.

/// Waits on several futures at once. Each branch is `pattern = future =>
/// handler`; when a future completes and its output matches the branch's
/// pattern, the handler runs with the pattern's bindings and is the value of
/// the whole `select!`. A branch whose output does not match is disabled and
/// the others are waited on further. When every branch is disabled, the
/// `else => expression` branch runs (without one, `select!` panics). Up to 8
/// branches; futures are polled in the order written.
///
/// ```
/// async fn first_value() -> u8 {
///     rillo::select! {
///         Some(n) = async { None::<u8> } => n,
///         Some(ref mut n) = async { Some(7u8) } => { *n += 1; *n }
///         else => 0,
///     }
/// }
/// ```
#[macro_export]
macro_rules! select {
    // Branches are collected one at a time, each with the next variant name.
    (@collect ($($done:tt)*) ($($variants:ident)*) else => $otherwise:expr $(,)?) => {
        $crate::select!(@expand ($($done)*) ($otherwise))
    };
    (@collect ($($done:tt)*) ($($variants:ident)*)) => {
        $crate::select!(@expand ($($done)*) (::core::panic!("all branches are disabled and there is no else branch")))
    };
    (@collect ($($done:tt)*) ($variant:ident $($variants:ident)*)
        $p:pat = $future:expr => $handler:block $(,)? $($rest:tt)*) => {
        $crate::select!(@collect ($($done)* [$variant ($p) ($future) ($handler)]) ($($variants)*) $($rest)*)
    };
    (@collect ($($done:tt)*) ($variant:ident $($variants:ident)*)
        $p:pat = $future:expr => $handler:expr $(, $($rest:tt)*)?) => {
        $crate::select!(@collect ($($done)* [$variant ($p) ($future) ($handler)]) ($($variants)*) $($($rest)*)?)
    };
    (@expand ($([$variant:ident ($p:pat) ($future:expr) ($handler:expr)])*) ($otherwise:expr)) => {{
        mod __select_util {
            $crate::select_priv_declare_output_enum!(($($p)*));
        }
        $(
            let mut $variant = ::core::pin::pin!($future);
        )*
        #[allow(unused_mut)]
        let mut disabled: __select_util::Mask = 0;
        #[allow(unused_mut)]
        let mut output = ::core::future::poll_fn(|cx| {
            #[allow(unused_mut, unused_assignments)]
            let mut bit: __select_util::Mask = 1;
            #[allow(unused_mut)]
            let mut pending = false;
            $(
                if disabled & bit == 0 {
                    match ::core::future::Future::poll($variant.as_mut(), cx) {
                        ::core::task::Poll::Ready(out) => {
                            // Matched by reference, so binding modes must go.
                            #[allow(unused_variables)]
                            match &out {
                                $crate::select_priv_clean_pattern!($p) => {
                                    return ::core::task::Poll::Ready(__select_util::Out::$variant(out));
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
        .await;
        match output {
            $(
                __select_util::Out::$variant($p) => $handler,
            )*
            __select_util::Out::Disabled => $otherwise,
            #[allow(unreachable_patterns)]
            _ => ::core::unreachable!("a branch's output no longer matches its pattern"),
        }
    }};
    ($($branches:tt)+) => {
        $crate::select!(@collect () (_0 _1 _2 _3 _4 _5 _6 _7) $($branches)+)
    };
}
