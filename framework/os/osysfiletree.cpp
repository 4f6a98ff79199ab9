// Folder trees: creating a path, listing a tree, copying it and removing it without leaving it through links.
#include "framework/os/osysfile.h"

#include "framework/app/orlix.h"

namespace {

// Owns a find-first/find-next search.
class FINDSEARCH {
public:
  FINDSEARCH(const FILENAME &pattern, WIN32_FIND_DATAA *found) : Search(FindFirstFileA(pattern.Ptr(), found)) {}
  ~FINDSEARCH() {
    if (Search != INVALID_HANDLE_VALUE)
      FindClose(Search);
  }
  FINDSEARCH(const FINDSEARCH &) = delete;
  FINDSEARCH &operator=(const FINDSEARCH &) = delete;
  BOOL Found() const { return Search != INVALID_HANDLE_VALUE; }
  BOOL Next(WIN32_FIND_DATAA *found) { return FindNextFileA(Search, found); }

private:
  HANDLE Search;
};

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
  if (path.Left(2) == "\\\\") {
    STRINGARRAY parts(path.Mid(2), "\\");
    *built = "\\\\" + (parts.Count() > 0 ? *parts.Get(0) : STRING("")) + "\\";
    if (parts.Count() > 0)
      parts.DeleteItem(0);
    return parts;
  }
  *built = "";
  return STRINGARRAY(path, "\\");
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
  FINDSEARCH search(FILENAME::Literal(TreeRoot(dir) + "\\" + pattern), &found);
  for (BOOL more = search.Found(); more; more = search.Next(&found)) {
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

BOOL SetCurrentDirectory(const FILENAME &path) { return !path.IsNull() && SetCurrentDirectoryA(path.Ptr()); }

} // namespace OSYS
