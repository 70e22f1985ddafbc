#[rillo::test]
#[test]
async fn t() {}
