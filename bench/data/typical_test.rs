// source: cloudflare/pingora, license: Apache-2.0 (the median-sized #[rillo::test] item of the shared corpus, corpus/entry/pingora.rs)
#[rillo::test]
async fn write_informational_100_not_ignored_if_expect_continue() {
    let input = b"GET / HTTP/1.1\r\nExpect: 100-continue\r\n\r\n";
    let output = b"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nFoo: Bar\r\n\r\n";

    let mock_io = Builder::new().read(&input[..]).write(output).build();
    let mut http_stream = HttpSession::new(Box::new(mock_io));
    http_stream.read_request().await.unwrap();
    http_stream.ignore_info_resp = true;
    // 100 Continue is not ignored due to Expect: 100-continue on request
    let response_100 = ResponseHeader::build(StatusCode::CONTINUE, None).unwrap();
    http_stream
        .write_response_header_ref(&response_100)
        .await
        .unwrap();
    let mut response_200 = ResponseHeader::build(StatusCode::OK, None).unwrap();
    response_200.append_header("Foo", "Bar").unwrap();
    http_stream.update_resp_headers = false;
    http_stream
        .write_response_header_ref(&response_200)
        .await
        .unwrap();
}
