// Loads version.dll by name, with "-safe" after restricting the library search as setup.exe does.
#include <windows.h>

#include <string.h>

#include "framework/app/safestart.h"

int main(int argc, char **argv) {
  if (argc > 1 && strcmp(argv[1], "-safe") == 0)
    RestrictLibrarySearch();
  return LoadLibraryA("version.dll") ? 0 : 1;
}
