//! `select!` checks each output against its pattern by reference. In the 2024
//! edition a `ref` or `mut` written where the match binds by reference is an
//! error even when the types would agree, so every branch here compiles only
//! if the plug-in removed the binding modes from the checked pattern.
#![recursion_limit = "1024"]

#[cfg(test)]
mod tests {
    fn block_on<F: std::future::Future>(future: F) -> F::Output {
        rillo::runtime::Builder::new_current_thread().build().unwrap().block_on(future)
    }

    #[test]
    fn ref_bindings_in_every_kind_that_is_cleaned() {
        let got = block_on(async {
            let a = rillo::select! {
                Some(ref s) = async { Some(String::from("some")) } => s.clone(),
            };
            let b = rillo::select! {
                (ref x, ref mut y, _) = async { (1u8, 2u8, 3u8) } => { *y += *x; *y }
            };
            let c = rillo::select! {
                [ref head, ref tail @ ..] = async { [4u8, 5, 6] } => *head + tail.len() as u8,
            };
            let d = rillo::select! {
                // Alternatives are cleaned inside a pattern; a top-level `|`
                // makes the input more than one pattern, left as written.
                (Err(ref e) | Ok(ref e),) = async { (Err::<&str, &str>("either"),) } => e.to_string(),
            };
            (a, b, c, d)
        });
        assert_eq!(got, (String::from("some"), 3, 6, String::from("either")));
    }

    #[test]
    fn a_refutable_branch_that_does_not_match_is_disabled() {
        let got = block_on(async {
            rillo::select! {
                Some(ref v) = async { None::<u32> } => *v,
                Ok(mut v) = async { Ok::<u32, ()>(41) } => { v += 1; v }
            }
        });
        assert_eq!(got, 42);
    }

    #[test]
    fn a_pattern_nested_as_deep_as_the_parser_reads_is_cleaned() {
        // 255 tuples around the binding: with the binding itself, the
        // deepest the pattern parser reads (MAX_NESTING, 256 levels).
        let got = block_on(async {
            rillo::select! {
                (((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((ref x,),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),) = async { (((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((7u8,),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),),) } => *x,
            }
        });
        assert_eq!(got, 7);
    }
}
