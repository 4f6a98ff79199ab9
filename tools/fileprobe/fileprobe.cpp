// Tries to open a file for reading or writing from another process, sharing everything itself, so that a
// test can see which access a stream open in the test process denies.
// usage: fileprobe PATH read|write; exit code 0 opened, 1 refused for sharing, 2 other failure, 3 usage.
#include <string.h>
#include <windows.h>

int main(int argc, char **argv) {
  if (argc != 3)
    return 3;
  DWORD access = strcmp(argv[2], "write") == 0 ? GENERIC_WRITE : GENERIC_READ;
  HANDLE file = CreateFileA(argv[1], access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    CloseHandle(file);
    return 0;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION ? 1 : 2;
}
