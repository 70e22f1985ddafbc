/*
 * Passes the command line on to `rillo_expand_main` and returns its status.
 */
#include "run.h"

int main(int argc, char** argv) { return rillo_expand_main(argc, argv); }
