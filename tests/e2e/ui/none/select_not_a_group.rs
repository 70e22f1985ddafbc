// The branches must come as one group; anything else is refused, even with
// a group after it.
mod branches {
    rillo::select_priv_declare_output_enum!(_ _ (_ _));
}

mod empty {
    rillo::select_priv_declare_output_enum!();
}

fn main() {}
