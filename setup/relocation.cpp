// The uninstaller's private relocation folder: made, filled, started from and scheduled for removal.
#include "setup/relocation.h"

#include <windows.h>

#include <string.h>

#include "framework/app/orlix.h"
#include "framework/os/osys_process.h"
#include "framework/os/osysfile.h"
#include "framework/os/privatefolder.h"
#include "framework/text/paths.h"
#include "framework/text/stringarray.h"

namespace {

// The relocation folders' names begin so; the rest is random.
const char FOLDER_PREFIX[] = "OrLixUninstall-";
// The program itself is not matched here; Prepare adds it from programpath.
const char MODULE_PATTERN[] = "setup*.dll";
// A program and at least one language module.
const int LEAST_MODULES = 2;

// TEMP when it names an existing folder, else a null STRING.
STRING TempFolder() {
  char buffer[MAX_PATH];
  // GetEnvironmentVariableA returns 0 when TEMP is unset, and the needed size, larger than the
  // buffer, when the value does not fit; both count as no folder.
  DWORD length = GetEnvironmentVariableA("TEMP", buffer, sizeof(buffer));
  if (length == 0 || length >= sizeof(buffer) || !OSYS::IsFolder(buffer)) {
    LOGIT("SETUP::Relocation TEMP names no folder\n");
    return STRING();
  }
  // "C:\Temp\" is the folder "C:\Temp"; a drive's root keeps its separator.
  while (length > 3 && PATHS::IsSeparator(buffer[length - 1]))
    buffer[--length] = 0;
  return STRING(buffer);
}

BOOL CopyInto(const FILENAME &folder, const STRING &file) {
  FILENAME target = FILENAME::Literal(PATHS::Join(folder, PATHS::NameOf(file)));
  BOOL ok = FILENAME::Literal(file).Copy(target, FALSE);
  LOGIT("SETUP::Relocation copy %s to %s ok= %d\n", file.Ptr(), target.Ptr(), ok);
  return ok;
}

BOOL StartsWithNoCase(const STRING &text, const char *prefix) {
  STRING_SIZE_T length = static_cast<STRING_SIZE_T>(strlen(prefix));
  return text.Length() >= length && text.Left(length) == prefix;
}

// A null target with MOVEFILE_DELAY_UNTIL_REBOOT records a deletion for the next restart instead
// of deleting now, since the running copy still holds these files.
void ScheduleDeletion(const STRING &path) {
  BOOL ok = MoveFileExA(path.Ptr(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  LOGIT("SETUP::Relocation %s goes at the next restart: %d (%lu)\n", path.Ptr(), ok, ok ? 0 : GetLastError());
}

} // namespace

BOOL RELOCATION::Prepare(const char *programpath, const STRING &productdir) {
  STRING temp = TempFolder();
  STRINGARRAY files;
  OSYS::ListFiles(FILENAME::Literal(productdir), MODULE_PATTERN, &files, FALSE);
  // The modules are counted before any folder is made, so a refusal here leaves nothing to clean
  // up.
  if (temp.IsNull() || files.Count() < LEAST_MODULES) {
    LOGIT("SETUP::Relocation not possible: %d language modules\n", files.Count());
    return FALSE;
  }
  Folder = OSYS::CreatePrivateFolder(FILENAME::Literal(temp), FOLDER_PREFIX);
  if (Folder.IsNull())
    return FALSE;
  // The program goes first into the same list; its copy keeps its file name, which the Program
  // path below rebuilds the same way.
  files.Insert(0, STRING(programpath));
  for (int i = 0; i < files.Count(); i++)
    if (!CopyInto(Folder, *files.Get(i))) {
      Discard();
      return FALSE;
    }
  Program = FILENAME::Literal(PATHS::Join(Folder, PATHS::NameOf(STRING(programpath))));
  return TRUE;
}

BOOL RELOCATION::Start(const STRING &arguments) {
  // Running in the relocation folder keeps the product's folder from being the new process's
  // current directory, which would block its deletion.
  return OSYS::StartProgram(Program.Ptr(), arguments.Ptr(), Folder.Ptr(), nullptr, 0, nullptr, nullptr);
}

void RELOCATION::Discard() {
  if (!Folder.IsNull())
    OSYS::DeleteDirectoryTree(Folder, "*.*", FALSE);
  Folder = FILENAME();
}

void ScheduleRelocationRemoval(const char *programpath) {
  STRING folder = PATHS::FolderOf(STRING(programpath));
  STRING temp = TempFolder();
  // Only a copy laid out by Prepare qualifies: for "C:\Temp\OrLixUninstall-x7\setup.exe" the
  // folder's parent is "C:\Temp" and its name carries the prefix.
  if (temp.IsNull() || !(PATHS::FolderOf(folder) == temp) || !StartsWithNoCase(PATHS::NameOf(folder), FOLDER_PREFIX))
    return;
  STRINGARRAY files;
  OSYS::ListFiles(FILENAME::Literal(folder), "*", &files, FALSE);
  for (int i = 0; i < files.Count(); i++)
    ScheduleDeletion(*files.Get(i));
  // The folder is scheduled after its files, so at restart it is already empty when its turn
  // comes.
  ScheduleDeletion(folder);
}
