// Folder trees: creating a path, listing a tree, copying it and removing it without leaving it through links.
#include "framework/os/osysfile.h"

#include "framework/app/orlix.h"
#include "framework/os/owned.h"
#include "framework/text/paths.h"

namespace {

BOOL IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// The entry's own attributes: a link reads as a link, not as what it points to.
BOOL IsFileEntry(const FILENAME &path) {
  int attributes = path.GetAttributes();
  return attributes != -1 && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder a tree's entries are joined to: an empty one is the current folder, never the drive's root.
FILENAME TreeRoot(const FILENAME &dir) { return dir.IsEmpty() ? FILENAME(".") : dir; }

// The components of a path after which folders are created, and the folder they start from.
STRINGARRAY SplitForCreation(const FILENAME &path, STRING *built) {
  STRING_SIZE_T root = PATHS::RootLength(path);
  *built = path.Left(root);
  return STRINGARRAY(path.Mid(root), "\\");
}

} // namespace

namespace OSYS {

BOOL CreateDirectoryPath(const FILENAME &path) {
  STRING built;
  STRINGARRAY parts = SplitForCreation(path, &built);
  for (int i = 0; i < parts.Count(); i++) {
    built.Append(*parts.Get(i));
    // Built from a path that was expanded once already: "%USERNAME%" here is a folder's real name.
    FILENAME folder = FILENAME::Literal(built);
    if (!built.IsEmpty() && !folder.IsDirectory()) {
      BOOL ok = folder.MakeDirectory();
      LOGIT("OSYS::CreateDirectoryPath mkdir %s returns ok= %d\n", built.Ptr(), ok);
      if (!ok)
        return FALSE;
    }
    built.Append("\\");
  }
  return path.IsDirectory();
}

int ListFiles(const FILENAME &dir, const char *pattern, STRINGARRAY *list, BOOL recursive) {
  pattern = StringCheckNull(pattern, "ListFiles pattern");
  STRING dirtext(dir);
  LOGIT("OSYS::ListFiles %s/%s\n", dirtext.Ptr(), pattern);
  int howmany = 0;
  WIN32_FIND_DATAA found;
  // Names found on disk are no shell strings: a folder "%USERNAME%" is searched as it is named.
  OWNEDFIND search(FindFirstFileA(PATHS::Join(TreeRoot(dir), pattern).Ptr(), &found));
  for (BOOL more = search.IsValid(); more; more = FindNextFileA(search.Get(), &found)) {
    // Found names are literal: joined as names, "~$doc.txt" would read as absolute and leave the tree.
    FILENAME entry = FILENAME::Literal(TreeRoot(dir) + "\\" + found.cFileName);
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      howmany++;
      if (list) {
        LOGIT("OSYS::ListFiles %s/%s found '%s'\n", dirtext.Ptr(), pattern, found.cFileName);
        list->Add(entry);
      }
    } else if (found.cFileName[0] != '.' && recursive) {
      // A link to a folder is listed as a folder but never entered: it may lead out of the tree or in a loop.
      if (!IsLink(found.dwFileAttributes))
        howmany += ListFiles(entry, pattern, list, recursive);
      if (list)
        list->Add(entry);
      howmany++;
    }
  }
  LOGIT("OSYS::ListFiles %s/%s done, howmany= %d\n", dirtext.Ptr(), pattern, howmany);
  return howmany;
}

BOOL CopyFileList(const FILENAME &from, const FILENAME &to, const STRINGARRAY &list, BOOL keepexisting) {
  STRING_SIZE_T fromlen = from.Length();
  BOOL ok = TRUE;
  for (int i = list.Count() - 1; i >= 0; i--) {
    const STRING &source = *list.Get(i);
    if (source.Left(fromlen) != from) {
      STRING info = source + "::" + from;
      ORLIX_ASSERT_TEXT(FALSE, "source.Left((STRING_SIZE_T)fromlen)==from", info.Ptr());
      continue;
    }
    FILENAME target = FILENAME::Literal(to + source.Mid(fromlen));
    FILENAME entry = FILENAME::Literal(source);
    if (entry.IsDirectory())
      CreateDirectoryPath(target);
    else if (!entry.Copy(target, !keepexisting))
      ok = FALSE;
  }
  return ok;
}

BOOL CopyDirectoryTree(const FILENAME &from, const FILENAME &to, const char *pattern, BOOL recursive,
                       BOOL keepexisting) {
  STRINGARRAY list;
  FILENAME root = TreeRoot(from);
  ListFiles(root, pattern, &list, recursive);
  list.Add(root);
  return CopyFileList(root, to, list, keepexisting);
}

int DeleteDirectoryTree(const FILENAME &dir, const char *pattern, BOOL recursive) {
  STRINGARRAY list;
  // A link given as the tree itself is removed as a link; listing it would empty what it points to.
  int attributes = dir.GetAttributes();
  if (attributes == -1 || !IsLink(static_cast<DWORD>(attributes)))
    ListFiles(dir, pattern, &list, recursive);
  list.Add(dir);
  for (int i = list.Count() - 1; i >= 0; i--) {
    FILENAME entry = FILENAME::Literal(*list.Get(i));
    if (!IsFileEntry(entry))
      continue;
    entry.Remove();
    list.DeleteItem(i);
  }
  for (int i = 0; i < list.Count(); i++)
    FILENAME::Literal(*list.Get(i)).RemoveDirectory();
  return list.Count();
}

BOOL SetCurrentDirectory(const FILENAME &path) {
  if (path.IsNull())
    return FALSE;
  // A FILENAME names a drive's root "C:", which alone would select the drive's current folder.
  STRING folder = PATHS::IsDriveRoot(path) ? path.Left(2) + "\\" : STRING(path);
  return SetCurrentDirectoryA(folder.Ptr());
}

} // namespace OSYS
