// FILENAME: construction with special names and shell strings, joining, and the parts of a path.
#include "framework/os/filename.h"

#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "framework/text/paths.h"

#define FILENAME_TEMPNAMETRIES 100000

namespace {

// A name in the TEMP folder that no file has yet; nothing is created.
STRING NewTemporaryName() {
  static LONG counter;
  char buffer[MAX_PATH] = "";
  DWORD length = GetEnvironmentVariableA("TEMP", buffer, sizeof(buffer));
  STRING folder(length < sizeof(buffer) ? buffer : "");
  folder.Strip('R', "\\/");
  DWORD error = folder.IsEmpty() ? ERROR_ENVVAR_NOT_FOUND : ERROR_FILE_EXISTS;
  for (int tries = 0; tries < FILENAME_TEMPNAMETRIES && !folder.IsEmpty(); tries++) {
    STRING name;
    name.Format("%s\\%lx%lx.tmp", folder.Ptr(), GetCurrentProcessId(),
                static_cast<unsigned long>(InterlockedIncrement(&counter)));
    if (GetFileAttributesA(name.Ptr()) != INVALID_FILE_ATTRIBUTES)
      continue;
    error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND)
      return name;
    // A missing or unreadable folder gives the same answer for every name: trying on is in vain.
    break;
  }
  STRING info;
  info.Format("TEMP= %s: %s", folder.Ptr(), OSYS::GetLastErrorString(static_cast<int>(error)).Ptr());
  SetLastError(error);
  ORLIX_ASSERT_TEXT(FALSE, "fname", info.Ptr());
  return STRING("");
}

// The path for a trace line, without turning a null FILENAME into an empty one.
const char *Text(const STRING &path) { return path.IsNull() ? "<NULL>" : path.Ptr(); }

// "~" alone before a name stands for the user's documents folder, like a drive.
BOOL IsHomeName(const STRING &path) { return path.Ptr()[0] == '~' && PATHS::FolderOf(path).IsEmpty(); }

} // namespace

FILENAME::FILENAME(const char *text) { Construct(text); }

FILENAME::FILENAME(const STRING &text) { Construct(text.IsNull() ? nullptr : text.Ptr()); }

FILENAME::FILENAME(const FILENAME &other) : STRING(other) { LOGIT("FILENAME::FILENAME returns %s\n", Text(*this)); }

FILENAME::FILENAME(const STRING &dir, const STRING &name) {
  FILENAME joined(name);
  joined.ExpandShellString();
  if (joined.IsAbsolute()) {
    STRING::operator=(joined);
  } else {
    STRING folder(dir.IsEmpty() ? STRING(".") : dir);
    folder.Replace("/", "\\", TRUE);
    while (folder.Length() > 0 && folder[folder.Length() - 1] == '\\')
      folder.CutRight(1);
    if (folder.IsEmpty())
      folder = OSYS::GetCurrentDirectory();
    STRING::operator=(folder + "\\" + joined);
  }
  ExpandShellString();
  LOGIT("FILENAME::FILENAME returns %s\n", Text(*this));
}

FILENAME::FILENAME(const STRING &dir, const STRING &sub, const STRING &name)
    : FILENAME(FILENAME(dir, sub.IsEmpty() ? STRING(".") : sub), name.IsEmpty() ? STRING(".") : name) {
  Replace("\\.\\", "\\", TRUE);
}

FILENAME &FILENAME::operator=(const char *text) {
  Construct(text);
  return *this;
}

FILENAME FILENAME::Literal(const STRING &path) {
  FILENAME literal;
  literal.STRING::operator=(path);
  return literal;
}

void FILENAME::Construct(const char *text) {
  if (text == nullptr) {
    Free();
    return;
  }
  STRING path(text);
  if (path == "<self>")
    path = OSYS::GetProgramPath();
  if (path == "<tmp>" || path == "<temp>")
    path = NewTemporaryName();
  STRING::operator=(path.ExpandShellString());
}

FILENAME FILENAME::GetName() const {
  if (IsHomeName(*this))
    return FILENAME(Mid(1));
  return FILENAME(PATHS::NameOf(*this));
}

FILENAME FILENAME::GetDirectory() const {
  if (IsHomeName(*this))
    return FILENAME("~");
  STRING folder = PATHS::FolderOf(*this);
  return FILENAME(folder.IsEmpty() ? STRING(".") : folder);
}

BOOL FILENAME::IsAbsolute() const {
  const char *text = Ptr();
  return PATHS::IsSeparator(text[0]) || text[0] == '~' || (text[0] != 0 && text[1] == ':');
}
