#include "run.h"

// RILLO_EXPAND_VERSION: the CMake build reads it from Cargo.toml beside this file.
int main(int argc, char** argv) { return rillo_expand_main(argc, argv, RILLO_EXPAND_VERSION); }
