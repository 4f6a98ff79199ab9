// Finds and reads the argument files that act as extra command-line arguments.
#include "framework/app/argfiles.h"

#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/text/stringarray.h"

namespace {

const char ARGFILENAME[] = "commandline.ini";

BOOL IsFile(const STRING &path) {
  DWORD attributes = GetFileAttributesA(path.Ptr());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// setup.exe also reads setup_commandline.ini; only ".exe" and ".app" programs have this second name.
STRING ProgramArgFileName(const STRING &exepath) {
  STRING lower(exepath);
  lower.ToLower();
  if (lower.Length() < 4 || (lower.Right(4) != ".exe" && lower.Right(4) != ".app"))
    return STRING();
  STRING_SIZE_T start = 0;
  for (STRING_SIZE_T i = 0; i < exepath.Length(); i++)
    if (exepath.Ptr()[i] == '\\' || exepath.Ptr()[i] == '/')
      start = i + 1;
  return exepath.Mid(start, exepath.Length() - start - 4) + "_" + ARGFILENAME;
}

// folder\name; a drive's root ("D:\", as the start folder reads there) gets no second separator, so the
// same file is found under one spelling from both folders.
STRING InFolder(const STRING &folder, const char *name) {
  STRING path(folder);
  path.Strip('R', "\\/");
  return path + "\\" + name;
}

void Keep(std::vector<STRING> &kept, const STRING &path) {
  if (!IsFile(path))
    return;
  for (const STRING &existing : kept)
    if (StringCompareNoCase(existing.Ptr(), path.Ptr()) == 0)
      return;
  kept.push_back(path);
}

} // namespace

std::vector<STRING> FindArgumentFiles(const STRING &exepath, const STRING &programdir, const STRING &startdir) {
  std::vector<STRING> kept;
  STRING second = ProgramArgFileName(exepath);
  for (const STRING *folder : {&programdir, &startdir}) {
    Keep(kept, InFolder(*folder, ARGFILENAME));
    if (!second.IsNull())
      Keep(kept, InFolder(*folder, second.Ptr()));
  }
  return kept;
}

std::vector<STRING> ReadArgumentFile(const STRING &path) {
  STRINGARRAY file;
  file.Load(path.Ptr(), FALSE);
  std::vector<STRING> lines;
  for (int i = 0; i < file.Count(); i++) {
    STRING line = *file.Get(i);
    // A line of blanks is an argument too: an empty one.
    if (!line.IsEmpty())
      lines.push_back(line.Strip('B', " \t\r"));
  }
  return lines;
}
