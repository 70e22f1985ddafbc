// Seeds for the decoder target: every file of IN_DIR lexed and written to
// OUT_DIR in the bridge's wire encoding (files that do not lex are skipped).
// Usage: wire_seeds IN_DIR OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bridge/encode.h"
#include "lexer/lexer.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 3) {
    std::fprintf(stderr, "usage: wire_seeds IN_DIR OUT_DIR\n");
    return 2;
  }
  fs::create_directories(argv[2]);
  std::size_t written = 0;
  for (const auto& entry : fs::directory_iterator(argv[1])) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    rillo::SourceMap map;
    rillo::Result<rillo::TokenStream> tokens = rillo::lex(text.str(), map);
    if (!tokens) continue;
    std::string bytes;
    rillo::bridge::encode(*tokens, bytes);
    std::ofstream(fs::path(argv[2]) / entry.path().filename(), std::ios::binary) << bytes;
    ++written;
  }
  std::printf("wire_seeds: %zu seeds\n", written);
  return 0;
}
