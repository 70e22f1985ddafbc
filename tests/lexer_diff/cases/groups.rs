// Groups, nesting and spans over lines.
() [] {} ((())) [[[]]] {{{}}} ({[]}) f(a, b)[c]{d}
{
    (
        [
        ]
    )
}
fn main() { let x = vec![1, 2, 3]; match x { _ => {} } }
