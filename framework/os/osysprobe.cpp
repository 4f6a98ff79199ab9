// The probes of what a path names: anything, a file or a folder.
#include "framework/os/osysfile.h"

namespace {

DWORD Attributes(const char *path) { return path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES; }

} // namespace

namespace OSYS {

BOOL Exists(const char *path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

BOOL IsFile(const char *path) {
  DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL IsFolder(const char *path) {
  DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace OSYS
