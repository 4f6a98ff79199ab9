// Finds and reads the argument files that act as extra command-line arguments.
#include "framework/app/argfiles.h"

#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/os/osysfile.h"
#include "framework/text/paths.h"
#include "framework/text/stringarray.h"

namespace {

const char ARGFILENAME[] = "commandline.ini";

// setup.exe also reads setup_commandline.ini; only ".exe" and ".app" programs have this second name.
STRING ProgramArgFileName(const STRING &exepath) {
  STRING lower(exepath);
  lower.ToLower();
  if (lower.Length() < 4 || (lower.Right(4) != ".exe" && lower.Right(4) != ".app"))
    return STRING();
  STRING name = PATHS::NameOf(exepath);
  return name.Left(name.Length() - 4) + "_" + ARGFILENAME;
}

void Keep(std::vector<STRING> &kept, const STRING &path) {
  if (!OSYS::IsFile(path.Ptr()))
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
    // A drive's root ("D:\\") gets no second separator, so one file has one spelling from both folders.
    Keep(kept, PATHS::Join(*folder, ARGFILENAME));
    if (!second.IsNull())
      Keep(kept, PATHS::Join(*folder, second));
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
