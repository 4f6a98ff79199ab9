// FILENAME: construction with special names and shell strings, joining, and the parts of a path.
#include "framework/os/filename.h"

#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"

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

BOOL IsSeparator(char c) { return c == '\\' || c == '/'; }

// Index of the last separator, counting a drive colon and a leading "~"; -1 when there is none.
STRING_SIZE_T LastSeparator(const STRING &path, BOOL *slash) {
  const char *text = path.Ptr();
  for (STRING_SIZE_T i = path.Length() - 1; i >= 0; i--)
    if (IsSeparator(text[i])) {
      *slash = TRUE;
      return i;
    }
  *slash = FALSE;
  if (path.Length() >= 2 && text[1] == ':')
    return 1;
  if (path.Length() >= 1 && text[0] == '~')
    return 0;
  return -1;
}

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
  BOOL slash = FALSE;
  STRING_SIZE_T separator = LastSeparator(*this, &slash);
  return FILENAME(Mid(separator + 1));
}

FILENAME FILENAME::GetDirectory() const {
  BOOL slash = FALSE;
  STRING_SIZE_T separator = LastSeparator(*this, &slash);
  if (separator < 0)
    return FILENAME(".");
  // A drive colon or "~" belongs to the folder; a slash does not.
  return FILENAME(Left(slash ? separator : separator + 1));
}

BOOL FILENAME::IsAbsolute() const {
  const char *text = Ptr();
  return IsSeparator(text[0]) || text[0] == '~' || (text[0] != 0 && text[1] == ':');
}
