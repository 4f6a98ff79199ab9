// The path rules: roots of drives, shares and the current drive; folders, names and joins.
#include "framework/text/paths.h"

#include <string.h>

#include <vector>

namespace {

BOOL HasDrive(const char *text, STRING_SIZE_T length) {
  return length >= 2 && text[1] == ':' && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

// Index just past the separators that end at index end (exclusive), not going below floor.
STRING_SIZE_T TrimSeparators(const char *text, STRING_SIZE_T end, STRING_SIZE_T floor) {
  while (end > floor && PATHS::IsSeparator(text[end - 1]))
    end--;
  return end;
}

// "\\server\share" and what follows: the root runs to the separator after the share's name.
STRING_SIZE_T ShareRootLength(const char *text, STRING_SIZE_T length) {
  STRING_SIZE_T i = 2;
  for (int part = 0; part < 2; part++) {
    while (i < length && !PATHS::IsSeparator(text[i]))
      i++;
    if (part == 0 && i < length)
      i++;
  }
  return i < length ? i + 1 : length;
}

// A component of a path below its root, as the range [Start, End) of its text.
struct COMPONENT {
  STRING_SIZE_T Start, End;
};

std::vector<COMPONENT> Components(const STRING &path) {
  std::vector<COMPONENT> parts;
  const char *text = path.Ptr();
  STRING_SIZE_T length = path.Length();
  for (STRING_SIZE_T i = PATHS::RootLength(path); i < length;) {
    while (i < length && PATHS::IsSeparator(text[i]))
      i++;
    STRING_SIZE_T start = i;
    while (i < length && !PATHS::IsSeparator(text[i]))
      i++;
    if (i > start)
      parts.push_back({start, i});
  }
  return parts;
}

// The path with its first head components, "..." in place of the ones between, and its last tail
// components; the separators around "..." are the path's own.
STRING Elided(const STRING &path, const std::vector<COMPONENT> &parts, size_t head, size_t tail) {
  STRING_SIZE_T start = head ? parts[head - 1].End + 1 : PATHS::RootLength(path);
  return path.Left(start) + "..." + path.Mid(parts[parts.size() - tail].Start - 1);
}

// Names the system keeps for devices, with or without an extension.
BOOL IsDeviceName(const char *name, STRING_SIZE_T length) {
  static const char *const DEVICES[] = {"CON", "PRN", "AUX", "NUL"};
  STRING base = STRING(name).Left(length);
  STRING_SIZE_T dot = base.Pos(".");
  if (dot >= 0)
    base.Truncate(dot);
  base.Strip('R', " ");
  for (const char *device : DEVICES)
    if (base == device)
      return TRUE;
  return base.Length() == 4 && (base.Left(3) == "COM" || base.Left(3) == "LPT") && base[3] >= '1' && base[3] <= '9';
}

BOOL IsValidName(const char *name, STRING_SIZE_T length) {
  if ((length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.'))
    return FALSE;
  for (STRING_SIZE_T i = 0; i < length; i++)
    if (static_cast<unsigned char>(name[i]) < 32 || strchr("<>:\"|?*", name[i]))
      return FALSE;
  return name[length - 1] != ' ' && name[length - 1] != '.' && !IsDeviceName(name, length);
}

} // namespace

namespace PATHS {

BOOL HasValidNames(const STRING &path) {
  for (const COMPONENT &part : Components(path))
    if (!IsValidName(path.Ptr() + part.Start, part.End - part.Start))
      return FALSE;
  return TRUE;
}

BOOL IsSeparator(char c) { return c == '\\' || c == '/'; }

STRING_SIZE_T RootLength(const STRING &path) {
  const char *text = path.Ptr();
  STRING_SIZE_T length = path.Length();
  if (HasDrive(text, length))
    return length > 2 && IsSeparator(text[2]) ? 3 : 2;
  if (length >= 2 && IsSeparator(text[0]) && IsSeparator(text[1]))
    return ShareRootLength(text, length);
  return length >= 1 && IsSeparator(text[0]) ? 1 : 0;
}

BOOL IsDriveRoot(const STRING &path) {
  STRING_SIZE_T length = path.Length();
  return HasDrive(path.Ptr(), length) && TrimSeparators(path.Ptr(), length, 2) == 2;
}

STRING FolderOf(const STRING &path) {
  const char *text = path.Ptr();
  STRING_SIZE_T root = RootLength(path);
  STRING_SIZE_T end = TrimSeparators(text, path.Length(), root);
  while (end > root && !IsSeparator(text[end - 1]))
    end--;
  end = TrimSeparators(text, end, root);
  // A share's root is named without its closing separator, as the system names shares.
  if (end == root && root > 2 && IsSeparator(text[0]) && IsSeparator(text[root - 1]))
    end--;
  return path.Left(end);
}

STRING NameOf(const STRING &path) {
  const char *text = path.Ptr();
  STRING_SIZE_T root = RootLength(path);
  STRING_SIZE_T end = TrimSeparators(text, path.Length(), root);
  STRING_SIZE_T start = end;
  while (start > root && !IsSeparator(text[start - 1]))
    start--;
  return path.Mid(start, end - start);
}

STRING Join(const STRING &folder, const STRING &name) {
  if (folder.IsEmpty() || RootLength(name) > 0)
    return name;
  const char *text = folder.Ptr();
  STRING_SIZE_T end = TrimSeparators(text, folder.Length(), RootLength(folder));
  // The folder's own separator stays, once; a folder without one gets a backslash.
  if (end > 0 && IsSeparator(text[end - 1]))
    return folder.Left(end) + name;
  if (end < folder.Length())
    return folder.Left(end + 1) + name;
  return folder + "\\" + name;
}

STRING Shortened(const STRING &path, const ROOM &room) {
  std::vector<COMPONENT> parts = Components(path);
  if (parts.size() < 2 || room.Fits(path))
    return path;
  size_t head = 1, tail = 1;
  if (parts.size() < 3 || !room.Fits(Elided(path, parts, head, tail)))
    return Elided(path, parts, 0, 1);
  for (BOOL grew = TRUE; grew;) {
    grew = FALSE;
    if (head + tail + 1 < parts.size() && room.Fits(Elided(path, parts, head, tail + 1))) {
      tail++;
      grew = TRUE;
    }
    if (head + tail + 1 < parts.size() && room.Fits(Elided(path, parts, head + 1, tail))) {
      head++;
      grew = TRUE;
    }
  }
  return Elided(path, parts, head, tail);
}

} // namespace PATHS
