// Literal joins below the install folder and the test that a name stays inside it.
#include "setup/installpaths.h"

#include "framework/text/paths.h"

STRING FolderPrefix(const STRING &folder) {
  STRING prefix(folder.IsNull() ? STRING("") : folder);
  prefix.Strip('R', "\\/");
  return prefix + "\\";
}

BOOL StaysInside(const STRING &name) {
  if (name.IsEmpty() || name.Ptr()[0] == '/' || name.Ptr()[0] == '\\' || name.Pos(":") >= 0)
    return FALSE;
  STRING path(name);
  path.Replace("\\", "/", TRUE);
  STRING part;
  for (int i = 0; !(part = path.Token(i, "/")).IsNull(); i++)
    if (part == "..")
      return FALSE;
  return TRUE;
}

FILENAME InsidePath(const STRING &folder, const STRING &name) {
  STRING path = PATHS::Join(folder, name);
  path.Replace("/", "\\", TRUE);
  return FILENAME::Literal(path);
}
