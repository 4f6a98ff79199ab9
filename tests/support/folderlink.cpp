// Links to folders made by tests: junctions, directory symbolic links, or Unix links under Wine.
#include "tests/support/folderlink.h"

#include <winioctl.h>

#include <string.h>

#include <vector>

#include "tests/support/childprocess.h"

namespace TESTSUPPORT {

BOOL IsLinkEntry(const std::string &path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

namespace {

// A junction (mount-point reparse point) at link pointing to the folder target.
BOOL MakeJunction(const std::string &link, const std::string &target) {
  if (!CreateDirectoryA(link.c_str(), nullptr))
    return FALSE;
  HANDLE handle = CreateFileA(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return FALSE;
  std::wstring substitute = L"\\??\\" + std::wstring(target.begin(), target.end());
  std::wstring print(target.begin(), target.end());
  USHORT substitutebytes = static_cast<USHORT>(substitute.size() * 2);
  USHORT printbytes = static_cast<USHORT>(print.size() * 2);
  // ReparseTag, ReparseDataLength, Reserved, then the mount-point buffer: four offsets and lengths and
  // the two names, each with its terminator.
  std::vector<BYTE> buffer(8 + 8 + substitutebytes + 2 + printbytes + 2, 0);
  USHORT *fields = reinterpret_cast<USHORT *>(buffer.data() + 8);
  *reinterpret_cast<DWORD *>(buffer.data()) = IO_REPARSE_TAG_MOUNT_POINT;
  *reinterpret_cast<USHORT *>(buffer.data() + 4) = static_cast<USHORT>(buffer.size() - 8);
  fields[0] = 0;
  fields[1] = substitutebytes;
  fields[2] = static_cast<USHORT>(substitutebytes + 2);
  fields[3] = printbytes;
  memcpy(buffer.data() + 16, substitute.c_str(), substitutebytes);
  memcpy(buffer.data() + 16 + substitutebytes + 2, print.c_str(), printbytes);
  DWORD returned = 0;
  BOOL ok = DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr,
                            0, &returned, nullptr);
  CloseHandle(handle);
  return ok && IsLinkEntry(link);
}

// A directory symbolic link at link, where the system has them.
BOOL MakeSymbolicLink(const std::string &link, const std::string &target) {
  return CreateSymbolicLinkA(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) && IsLinkEntry(link);
}

// Runs a Unix program under Wine (which starts Unix executables given by their Z: path); FALSE elsewhere.
BOOL RunUnix(const std::string &command) {
  TESTSUPPORT::CHILDPROCESS child;
  if (!child.Start(command))
    return FALSE;
  child.Wait();
  return TRUE;
}

// The Unix path of a Windows path under Wine; empty elsewhere.
std::string UnixPath(const std::string &path) {
  typedef char *(__cdecl * UNIXNAME)(const wchar_t *);
  UNIXNAME unixname = reinterpret_cast<UNIXNAME>(
      reinterpret_cast<void *>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixname)
    return "";
  char *name = unixname(std::wstring(path.begin(), path.end()).c_str());
  std::string result = name ? name : "";
  HeapFree(GetProcessHeap(), 0, name);
  return result;
}

// A Unix symbolic link at link to target, where Wine runs; TRUE when it shows as a link.
BOOL MakeUnixLink(const std::string &link, const std::string &target) {
  if (UnixPath(target).empty())
    return FALSE;
  RunUnix("Z:\\bin\\ln -s \"" + UnixPath(target) + "\" \"" + UnixPath(link) + "\"");
  // Wine does not wait for a Unix program's end: look for its work a while.
  for (int tries = 0; tries < 100 && !IsLinkEntry(link); tries++)
    Sleep(50);
  return IsLinkEntry(link);
}

// Removes a Unix link, which Wine cannot remove itself without touching what it points to.
void RemoveUnixLink(const std::string &link) {
  RunUnix("Z:\\bin\\rm -f \"" + UnixPath(link) + "\"");
  for (int tries = 0; tries < 100 && GetFileAttributesA(link.c_str()) != INVALID_FILE_ATTRIBUTES; tries++)
    Sleep(50);
}

} // namespace

FOLDERLINK::FOLDERLINK(const std::string &link, const std::string &target) : Made(FALSE), Link(link), Unix(FALSE) {
  Made = MakeJunction(link, target);
  if (!Made) {
    RemoveDirectoryA(link.c_str());
    Made = MakeSymbolicLink(link, target);
  }
  if (!Made)
    Made = Unix = MakeUnixLink(link, target);
}

FOLDERLINK::~FOLDERLINK() {
  if (Unix)
    RemoveUnixLink(Link);
}

} // namespace TESTSUPPORT
