#pragma once

// The whole of rillo-expand behind one C function, which the CMake build's
// `main` (entry.cpp) and the cargo-installed binary (main.rs) both call.
// `version` is what --version prints after the name: the package version of
// tools/rillo-expand/Cargo.toml, which each build passes in. Returns the exit
// status.
extern "C" int rillo_expand_main(int argc, char** argv, const char* version);
