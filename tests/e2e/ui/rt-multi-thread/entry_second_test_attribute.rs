#[rillo::test]
#[test]
async fn twice() {}

#[rillo::test]
async fn inner_twice() {
    #![test]
}

fn main() {}
