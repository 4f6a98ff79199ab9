// Links in test trees, made the way the system allows.
#include "tests/support/links.h"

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

// Waits a while for a Unix program's work: Wine does not wait for its end.
void WaitFor(const std::string &path, bool present) {
  for (int tries = 0; tries < 100 && (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) != present;
       tries++)
    Sleep(50);
}

} // namespace

// A link to a folder: a junction, else a directory symbolic link, else a Unix symbolic link, which Wine
// reports as a reparse point although it makes neither of the others. Only a reparse point counts: some
// systems accept a link request without making one. The destructor removes a Unix link, which Wine
// cannot remove itself.
FOLDERLINK::FOLDERLINK(const std::string &link, const std::string &target) : Link(link), Unix(FALSE) {
  Made = MakeJunction(link, target);
  if (!Made) {
    RemoveDirectoryA(link.c_str());
    Made = MakeSymbolicLink(link, target);
  }
  if (!Made && !UnixPath(target).empty()) {
    RunUnix("Z:\\bin\\ln -s \"" + UnixPath(target) + "\" \"" + UnixPath(link) + "\"");
    // Wine does not wait for a Unix program's end: look for its work a while.
    for (int tries = 0; tries < 100 && !IsLinkEntry(link); tries++)
      Sleep(50);
    Made = Unix = IsLinkEntry(link);
  }
}

FOLDERLINK::~FOLDERLINK() {
  if (!Unix)
    return;
  RunUnix("Z:\\bin\\rm -f \"" + UnixPath(Link) + "\"");
  for (int tries = 0; tries < 100 && GetFileAttributesA(Link.c_str()) != INVALID_FILE_ATTRIBUTES; tries++)
    Sleep(50);
}

FILELINK::FILELINK(const std::string &link, const std::string &target) : Made(FALSE), Link(link) {
  if (UnixPath(target).empty())
    return;
  RunUnix("Z:\\bin\\ln -s \"" + UnixPath(target) + "\" \"" + UnixPath(link) + "\"");
  WaitFor(link, true);
  Made = IsLinkEntry(link);
}

FILELINK::~FILELINK() {
  if (UnixPath(Link).empty())
    return;
  RunUnix("Z:\\bin\\rm -f \"" + UnixPath(Link) + "\"");
  WaitFor(Link, false);
}

} // namespace TESTSUPPORT
