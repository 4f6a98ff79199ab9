// The uninstall's guarded deletes: literal names below the product's folders, no way through a link, no
// tree that is or holds a folder of the system or of the users, file-type keys only while they are ours.
#include "setup/safedelete.h"

#include <windows.h>

#include <shlobj.h>

#include <initializer_list>

#include "framework/app/orlix.h"
#include "framework/os/osysfile.h"
#include "framework/os/osys_win32.h"
#include "framework/os/owned.h"
#include "framework/os/registry.h"
#include "framework/text/paths.h"
#include "framework/text/stringarray.h"
#include "setup/installpaths.h"

namespace {

BOOL IsLink(const STRING &path) {
  DWORD attributes = GetFileAttributesA(path.Ptr());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// What a FILENAME would expand: "%NAME%", "$(NAME)", "~" and the special names "<self>", "<tmp>".
BOOL IsShellString(const STRING &field) {
  char first = field.IsEmpty() ? 0 : field.Ptr()[0];
  return first == '$' || first == '~' || first == '<' || field.Pos("%") >= 0;
}

// No part of the name is made of dots and blanks only: the system reads "..." and ".. " as "..".
BOOL HasOnlyPlainParts(const STRING &name) {
  STRING path(name);
  path.Replace("\\", "/", TRUE);
  STRING part;
  for (int i = 0; !(part = path.Token(i, "/")).IsNull(); i++) {
    part.Strip('B', ". ");
    if (part.IsEmpty())
      return FALSE;
  }
  return TRUE;
}

// TRUE when path, or a folder between folder and path, is a link.
BOOL PassesLink(const STRING &folder, const STRING &path) {
  for (STRING_SIZE_T i = FolderPrefix(folder).Length(); i < path.Length(); i++)
    if (path.Ptr()[i] == '\\' && IsLink(path.Left(i)))
      return TRUE;
  return IsLink(path);
}

// The full, long form of path without trailing separators; a null STRING when it has none.
STRING Canonical(const STRING &path) {
  char full[MAX_PATH * 2] = "", longer[MAX_PATH * 2] = "";
  DWORD n = GetFullPathNameA(path.Ptr(), sizeof(full), full, nullptr);
  if (n == 0 || n >= sizeof(full))
    return STRING();
  DWORD m = GetLongPathNameA(full, longer, sizeof(longer));
  STRING result(m > 0 && m < sizeof(longer) ? longer : full);
  result.Strip('R', "\\/");
  return result;
}

// TRUE when folder is inner or one of the folders that hold it.
BOOL Holds(const STRING &folder, const STRING &inner) {
  if (folder.IsEmpty() || inner.IsEmpty())
    return FALSE;
  STRING prefix = folder + "\\";
  return StringCompareNoCase(folder.Ptr(), inner.Ptr()) == 0 ||
         StringCompareNoCase(prefix.Ptr(), inner.Left(prefix.Length()).Ptr()) == 0;
}

STRING ShellFolder(int csidl) {
  char path[MAX_PATH] = "";
  if (FAILED(SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_DONT_VERIFY, nullptr, SHGFP_TYPE_CURRENT, path)))
    return STRING();
  return Canonical(path);
}

STRING SystemFolder(UINT(WINAPI *reader)(LPSTR, UINT)) {
  char path[MAX_PATH] = "";
  UINT n = reader(path, sizeof(path));
  return n > 0 && n < sizeof(path) ? Canonical(path) : STRING();
}

// The folders of the system and of the users that no tree delete may take or hold.
STRINGARRAY GuardedFolders() {
  STRINGARRAY folders;
  for (int csidl : {CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_SYSTEMX86, CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86,
                    CSIDL_PROGRAM_FILES_COMMON, CSIDL_PROGRAM_FILES_COMMONX86, CSIDL_PROFILE, CSIDL_DESKTOPDIRECTORY,
                    CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_PERSONAL, CSIDL_COMMON_DOCUMENTS, CSIDL_APPDATA,
                    CSIDL_LOCAL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_STARTMENU, CSIDL_COMMON_STARTMENU,
                    CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS, CSIDL_MYPICTURES, CSIDL_MYMUSIC, CSIDL_MYVIDEO, CSIDL_FONTS})
    folders.Add(ShellFolder(csidl));
  // The folders the rest of setup reads from the shell's registry values, should they differ.
  for (int id : {OSYS_PATH_PROGRAMS, OSYS_PATH_PROGRAMFILES, OSYS_PATH_APPDATA, OSYS_PATH_HOME, OSYS_PATH_DESKTOP,
                 OSYS_PATH_COMMONPROGRAMS, OSYS_PATH_COMMONDOCUMENTS, OSYS_PATH_COMMONAPPDATA})
    folders.Add(Canonical(OSYS::GetSystemPath(id)));
  folders.Add(SystemFolder(GetWindowsDirectoryA));
  folders.Add(SystemFolder(GetSystemDirectoryA));
  char temp[MAX_PATH] = "";
  DWORD n = GetTempPathA(sizeof(temp), temp);
  if (n > 0 && n < sizeof(temp))
    folders.Add(Canonical(temp));
  return folders;
}

// The folder that holds the users' profiles; every folder directly in it is someone's profile.
STRING ProfilesFolder() { return PATHS::FolderOf(ShellFolder(CSIDL_PROFILE)); }

// Deletes the extension key while it names classname: only the default value when others left something
// there, else the whole key.
void DeleteExtension(const STRING &extension, const STRING &classname) {
  OWNEDKEY key;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, extension.Ptr(), 0, KEY_READ | KEY_SET_VALUE, key.Receive()) != ERROR_SUCCESS)
    return;
  char value[256] = "";
  DWORD size = sizeof(value) - 1, type = 0;
  if (RegQueryValueExA(key.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE *>(value), &size) != ERROR_SUCCESS ||
      type != REG_SZ || StringCompareNoCase(value, classname.Ptr()) != 0) {
    LOGIT("SETUP::RemoveFileTypes %s names another class now, kept\n", extension.Ptr());
    return;
  }
  DWORD subkeys = 0, values = 0;
  RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                   nullptr, nullptr);
  LONG rc = subkeys == 0 && values <= 1 ? RegDeleteKeyA(HKEY_CLASSES_ROOT, extension.Ptr())
                                        : RegDeleteValueA(key.Get(), nullptr);
  LOGIT("SETUP::RemoveFileTypes %s subkeys= %lu values= %lu rc= %ld\n", extension.Ptr(),
        static_cast<unsigned long>(subkeys), static_cast<unsigned long>(values), static_cast<long>(rc));
}

// Deletes the class key with its subkeys while its icon lies in the install folder.
void DeleteClass(const STRING &classname, const STRING &installdir) {
  STRING icon;
  {
    REGISTRY key(HKEY_CLASSES_ROOT, classname.Ptr(), "DefaultIcon", REGISTRY_READ);
    if (!key.IsOpen() || !key.Read(nullptr, icon))
      icon = "";
  }
  STRING prefix = FolderPrefix(installdir);
  if (StringCompareNoCase(icon.Left(prefix.Length()).Ptr(), prefix.Ptr()) != 0) {
    LOGIT("SETUP::RemoveFileTypes %s is not the product's (icon '%s'), kept\n", classname.Ptr(), icon.Ptr());
    return;
  }
  REGISTRY(HKEY_CLASSES_ROOT, nullptr, nullptr, REGISTRY_CREATE).DeleteKey(classname.Ptr(), TRUE);
}

// A key name directly under the classes root.
BOOL IsKeyName(const STRING &name) { return !name.IsEmpty() && name.Pos("\\") < 0 && name.Pos("/") < 0; }

} // namespace

BOOL IsFullPath(const STRING &path) {
  const char *p = path.IsNull() ? "" : path.Ptr();
  BOOL drive = ((p[0] | 0x20) >= 'a' && (p[0] | 0x20) <= 'z') && p[1] == ':' && PATHS::IsSeparator(p[2]);
  BOOL share = PATHS::IsSeparator(p[0]) && PATHS::IsSeparator(p[1]) && p[2] && !PATHS::IsSeparator(p[2]);
  return drive || share;
}

FILENAME RecordedPath(const STRING &folder, const STRING &field, const char *suffix) {
  STRING name = field + suffix;
  // A folder entry of an archive ends in "/"; the folder is the name without it.
  name.Strip('R', "/\\");
  if (!IsFullPath(folder) || !StaysInside(name) || !HasOnlyPlainParts(name) || IsShellString(field)) {
    LOGIT("SETUP::Remove skips '%s' below '%s': not a plain name inside the folder\n", name.Ptr(),
          folder.IsNull() ? "" : folder.Ptr());
    return FILENAME();
  }
  FILENAME path = InsidePath(folder, name);
  if (PassesLink(folder, path)) {
    LOGIT("SETUP::Remove skips '%s': a link lies on its way\n", path.Ptr());
    return FILENAME();
  }
  return path;
}

BOOL DeleteRecordedFile(const FILENAME &path) {
  int attributes = path.IsNull() ? -1 : path.GetAttributes();
  if (attributes == -1 || (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return FALSE;
  if (attributes & FILE_ATTRIBUTE_READONLY)
    path.SetReadOnly(FALSE);
  BOOL removed = path.Remove();
  LOGIT("SETUP::Remove file %s ok= %d\n", path.Ptr(), removed);
  return removed;
}

BOOL RemoveEmptyFolder(const FILENAME &path) {
  int attributes = path.IsNull() ? -1 : path.GetAttributes();
  // Removing a link to an empty folder would remove that folder on some systems.
  if (attributes == -1 || !(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return FALSE;
  return path.RemoveDirectory();
}

BOOL MayDeleteTree(const STRING &path) {
  if (!IsFullPath(path))
    return FALSE;
  STRING tree = Canonical(path);
  if (tree.IsEmpty() || PATHS::RootLength(tree) >= tree.Length())
    return FALSE;
  STRING profiles = ProfilesFolder();
  if (Holds(tree, profiles) || StringCompareNoCase(PATHS::FolderOf(tree).Ptr(), profiles.Ptr()) == 0)
    return FALSE;
  STRINGARRAY guarded = GuardedFolders();
  for (int i = 0; i < guarded.Count(); i++)
    if (Holds(tree, *guarded.Get(i)))
      return FALSE;
  return TRUE;
}

BOOL DeleteProductTree(const STRING &path) {
  if (!MayDeleteTree(path)) {
    LOGIT("SETUP::Remove refuses to delete the tree '%s': not a product's own folder\n",
          path.IsNull() ? "" : path.Ptr());
    return FALSE;
  }
  OSYS::DeleteDirectoryTree(FILENAME::Literal(path), "*.*", TRUE);
  return TRUE;
}

BOOL IsProgramGroup(const STRING &group) {
  if (!IsFullPath(group) || IsLink(group))
    return FALSE;
  STRING folder = Canonical(group);
  for (int id : {OSYS_PATH_PROGRAMS, OSYS_PATH_COMMONPROGRAMS}) {
    STRING programs = Canonical(OSYS::GetSystemPath(id));
    if (!programs.IsEmpty() && Holds(programs, folder) && StringCompareNoCase(programs.Ptr(), folder.Ptr()) != 0)
      return TRUE;
  }
  return FALSE;
}

void DeleteFileTypes(const STRING &pairs, const STRING &installdir) {
  for (int i = 0;; i += 2) {
    STRING extension = pairs.Token(i, "|");
    if (extension.IsNull())
      return;
    STRING classname = pairs.Token(i + 1, "|", TOKEN_NOTNULL);
    if (!IsKeyName(extension) || !IsKeyName(classname) || !IsFullPath(installdir)) {
      LOGIT("SETUP::RemoveFileTypes skips '%s|%s'\n", extension.Ptr(), classname.Ptr());
      continue;
    }
    DeleteExtension(extension, classname);
    DeleteClass(classname, installdir);
  }
}
