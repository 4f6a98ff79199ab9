// The unzip engine as a console program ("unzip.exe -qq archive.zip -d folder"), for running it
// on any archive from a shell; its exit code is the engine's result.
#include "unzip/unzip.h"

int main(int argc, char **argv) { return UnzipRun(argc, argv); }
