/*
 * Hands the arguments to runCli and returns its result as exit status.
 */
#include "assetgen/Generator.h"

int main(int argc, char** argv) { return assetgen::runCli(argc, argv); }
