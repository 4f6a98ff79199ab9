// The registry key wrapper: key paths, open modes, typed reads and writes, deletes and autostart.
#include "framework/os/registry.h"

#include <string.h>
#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "framework/os/owned.h"

// The first buffer size Read asks with; a larger value makes Read query again with the size the
// system reports.
#define REGISTRY_READBUFFER 2048
// The trace level that every LOGIT call in this file passes.
#define REGISTRY_TRACE 2

namespace {

// The current user's Run key, which SetAutostart creates when it is missing and then writes to;
// Windows starts the commands listed there when the user logs on.
const char RUNKEY[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

const char *Name(const char *value) { return value ? value : "(null)"; }

// basekey, then "\" and app without its leading "\" characters, without trailing "\" characters; an
// empty basekey adds no separator, so that app is a key right below the root.
STRING KeyPath(const char *basekey, const char *app) {
  // Example: basekey "Software\Co" and app "\\App\" give "Software\Co", then "\", then "App\" once
  // the leading "\" characters are skipped, then "Software\Co\App" after the strip; a NULL basekey
  // with app "App" gives "App".
  STRING path(basekey ? basekey : "");
  if (app) {
    if (!path.IsEmpty() && path[path.Length() - 1] != '\\')
      path.Append("\\");
    while (*app == '\\')
      app++;
    path.Append(app);
  }
  path.Strip('R', "\\");
  return path;
}

// The two named constants map to the predefined roots; any other value is used as an already open
// HKEY that was passed in as an integer.
HKEY UserRoot(intptr_t user) {
  if (user == REGISTRY_USER_MACHINE)
    return HKEY_LOCAL_MACHINE;
  if (user == REGISTRY_USER_CURRENT)
    return HKEY_CURRENT_USER;
  return reinterpret_cast<HKEY>(user);
}

} // namespace

// hkey starts as NULL, so that a failed or refused Open leaves the object with no key for Close to
// release.
REGISTRY::REGISTRY(HKEY rootkey, const char *basekey, const char *app, int mode) : hkey(nullptr), root(rootkey) {
  Open(rootkey, basekey, app, mode);
}

REGISTRY::REGISTRY(const char *app, const char *basekey, intptr_t user) : hkey(nullptr), root(UserRoot(user)) {
  ORLIX_ASSERT_TEXT(!app || app[0] != '<', "app[0]!='<'", app);
  Open(root, basekey, app, REGISTRY_CREATE);
  // A failed open still yields an object. It has no key, and the only report is this trace line.
  if (!hkey)
    LOGIT(REGISTRY_TRACE, "REGISTRY::Constructor failed for app=%s, basekey=%s, user=%d\n", Name(app), Name(basekey),
          static_cast<int>(user));
}

REGISTRY::~REGISTRY() { Close(); }

// The mode picks the access: READ and WRITE open only an existing key, while CREATE makes any
// missing keys on the path with full access. An unknown mode asserts and leaves hkey and KeyName
// as they were.
void REGISTRY::Open(HKEY rootkey, const char *basekey, const char *app, int mode) {
  STRING path = KeyPath(basekey, app);
  LONG rc;
  switch (mode) {
  case REGISTRY_READ:
    rc = RegOpenKeyExA(rootkey, path.Ptr(), 0, KEY_READ, &hkey);
    break;
  case REGISTRY_WRITE:
    rc = RegOpenKeyExA(rootkey, path.Ptr(), 0, KEY_WRITE, &hkey);
    break;
  case REGISTRY_CREATE:
    rc = RegCreateKeyExA(rootkey, path.Ptr(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &hkey,
                         nullptr);
    break;
  default:
    ORLIX_ASSERT_TEXT(FALSE, "FALSE", nullptr);
    return;
  }
  if (rc != ERROR_SUCCESS) {
    // The key is reset so that Close and every later call see no key after a failure.
    hkey = nullptr;
    LOGIT(REGISTRY_TRACE, "REGISTRY::Open key=%s, mode=%d, error=%d\n", path.Ptr(), mode, static_cast<int>(rc));
    return;
  }
  // KeyName records only a path that was actually opened, so a failed Open keeps the earlier name.
  KeyName = path;
}

void REGISTRY::Close() {
  if (hkey)
    RegCloseKey(hkey);
  hkey = nullptr;
}

BOOL REGISTRY::Write(const char *value, const char *text) {
  if (!text)
    text = "";
  // The stored size leaves out the terminating zero; Read's zero-filled buffer still ends such a
  // value.
  LONG rc =
      RegSetValueExA(hkey, value, 0, REG_SZ, reinterpret_cast<const BYTE *>(text), static_cast<DWORD>(strlen(text)));
  LOGIT(REGISTRY_TRACE, "REGISTRY::Write String value= %s; data=%s, error=%08x\n", Name(value), text,
        static_cast<unsigned>(rc));
  return rc == ERROR_SUCCESS;
}

BOOL REGISTRY::Write(const char *value, const void *data, unsigned long size) {
  LONG rc = RegSetValueExA(hkey, value, 0, REG_BINARY, static_cast<const BYTE *>(data), size);
  LOGIT(REGISTRY_TRACE, "REGISTRY::Write binary value= %s, error=%08x\n", Name(value), static_cast<unsigned>(rc));
  return rc == ERROR_SUCCESS;
}

BOOL REGISTRY::Write(const char *value, unsigned long number) {
  DWORD data = number;
  LONG rc = RegSetValueExA(hkey, value, 0, REG_DWORD, reinterpret_cast<const BYTE *>(&data), sizeof(data));
  LOGIT(REGISTRY_TRACE, "REGISTRY::Write DWORD value= %s; data=%ld, error=%08x\n", Name(value),
        static_cast<long>(number), static_cast<unsigned>(rc));
  return rc == ERROR_SUCCESS;
}

BOOL REGISTRY::Read(const char *value, STRING &text) {
  BINARY buffer;
  // Example: a 5000-byte value first fails with ERROR_MORE_DATA and got 5000, so the second pass
  // asks for 5000 bytes and succeeds with size 5000.
  DWORD size = REGISTRY_READBUFFER;
  DWORD type = REG_NONE;
  LONG rc;
  for (;;) {
    // Zero-filled, so that a REG_SZ stored without its terminator still ends.
    buffer.Make(static_cast<STRING_SIZE_T>(size), nullptr);
    memset(const_cast<unsigned char *>(buffer.Data()), 0, size);
    DWORD got = size;
    rc = RegQueryValueExA(hkey, value, nullptr, &type, const_cast<unsigned char *>(buffer.Data()), &got);
    if (rc != ERROR_MORE_DATA) {
      size = got;
      break;
    }
    // The value may have grown between the queries: ask for what Windows says, at least one more.
    size = got > size ? got : size + 1;
  }
  if (rc != ERROR_SUCCESS) {
    LOGIT(REGISTRY_TRACE, "REGISTRY::Read key=%s, ok=%d, error=%d\n", Name(value), 0, static_cast<int>(rc));
    return FALSE;
  }
  const unsigned char *data = buffer.Data();
  // Trailing zeros of a REG_SZ are dropped down to one byte: "ab\0" of size 3 keeps 2 bytes, while
  // a lone "\0" keeps its single byte. Values of other types keep their full size.
  if (type == REG_SZ)
    while (size > 1 && data[size - 1] == 0)
      size--;
  STRING result(STRINGBLOCKSIZE{STRING_DEFAULTBLOCK});
  result.Make(static_cast<STRING_SIZE_T>(size), data);
  text = result;
  LOGIT(REGISTRY_TRACE, "REGISTRY::Read key=%s, ok=%d, error=%d\n", Name(value), 1, static_cast<int>(rc));
  return TRUE;
}

BOOL REGISTRY::Read(const char *value, void *buffer, unsigned long *size) {
  // A NULL size means a capacity of 0. Example: with *size 8 and a 5-byte value, got is 5,
  // buffer[5] becomes 0 and *size becomes 5; an 8-byte value gets no added zero.
  DWORD capacity = size ? *size : 0;
  DWORD got = capacity;
  LONG rc = RegQueryValueExA(hkey, value, nullptr, nullptr, static_cast<BYTE *>(buffer), &got);
  if (rc == ERROR_SUCCESS) {
    // Without a buffer the caller asks only for the size.
    if (buffer && got < capacity)
      static_cast<BYTE *>(buffer)[got] = 0;
  } else {
    // Any failure, a buffer that is too small included, reports size 0, so the caller does not
    // learn the size it would need.
    got = 0;
  }
  if (size)
    *size = got;
  LOGIT(REGISTRY_TRACE, "REGISTRY::Read key=%s, ok=%d, error=%d\n", Name(value), rc == ERROR_SUCCESS,
        static_cast<int>(rc));
  return rc == ERROR_SUCCESS;
}

BOOL REGISTRY::DeleteValue(const char *value) {
  LONG rc = RegDeleteValueA(hkey, value);
  LOGIT(REGISTRY_TRACE, "REGISTRY::delete value= %s, error=%d\n", Name(value), static_cast<int>(rc));
  return rc == ERROR_SUCCESS;
}

BOOL REGISTRY::DeleteKey(const char *subkey, BOOL tree) {
  LONG rc;
  if (!subkey || !subkey[0])
    // An empty name would make either delete act on this key itself.
    rc = ERROR_INVALID_PARAMETER;
  else if (tree)
    rc = RegDeleteTreeA(hkey, subkey);
  else
    rc = RegDeleteKeyA(hkey, subkey);
  // RegDeleteTree empties the key but leaves it when it cannot be removed; the shell's delete
  // removes it as well.
  if (rc == ERROR_SUCCESS && tree) {
    LONG gone = RegDeleteKeyA(hkey, subkey);
    // ERROR_FILE_NOT_FOUND means RegDeleteTree already removed the key itself, so that result
    // still counts as success.
    if (gone != ERROR_SUCCESS && gone != ERROR_FILE_NOT_FOUND)
      rc = gone;
  }
  LOGIT(REGISTRY_TRACE, "REGISTRY::delete key= %s, error=%d\n", Name(subkey), static_cast<int>(rc));
  return rc == ERROR_SUCCESS;
}

BOOL REGISTRY::SetAutostart(const char *name, const char *command) {
  OWNEDKEY run;
  LONG rc = RegCreateKeyExA(HKEY_CURRENT_USER, RUNKEY, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_SET_VALUE | KEY_QUERY_VALUE, nullptr, run.Receive(), nullptr);
  if (rc == ERROR_SUCCESS) {
    // A NULL command removes this name's entry from the Run key.
    if (!command) {
      rc = RegDeleteValueA(run.Get(), name);
    } else {
      STRING self = OSYS::GetProgramPath();
      STRING text;
      // The marker, "<ownfile>", "<self>" or the program's own path (in any case) all store that
      // path in quotes, so a path with spaces stays one command. The stored size includes the
      // terminating zero.
      if (command == REGISTRY_AUTOSTART_SELF || StringCompareNoCase(command, "<ownfile>") == 0 ||
          StringCompareNoCase(command, "<self>") == 0 || StringCompareNoCase(command, self.Ptr()) == 0)
        text.Format("\"%s\"", self.Ptr());
      else
        text = command;
      rc = RegSetValueExA(run.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text.Ptr()),
                          static_cast<DWORD>(text.Length() + 1));
    }
  }
  LOGIT(REGISTRY_TRACE, "REGISTRY::SetAutostart name= %s, command= %s, error=%d\n", Name(name),
        command == REGISTRY_AUTOSTART_SELF ? "<self>" : Name(command), static_cast<int>(rc));
  return rc == ERROR_SUCCESS;
}
