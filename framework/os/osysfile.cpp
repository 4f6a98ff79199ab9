// FILENAME's operations on one file or folder: streams with sharing modes, tests, copy, rename and removal.
#include "framework/os/filename.h"

#include <errno.h>
#include <io.h>
#include <share.h>
#include <string.h>

#include "framework/app/orlix.h"
#include "framework/text/paths.h"

#define FILENAME_COPYBLOCK 4096

namespace {

// Writers lock everyone out; readers let others read but not write.
int ShareFromMode(const char *mode) {
  BOOL read = strchr(mode, 'r') != nullptr;
  if (strchr(mode, 'w') || strchr(mode, 'a') || (read && strchr(mode, '+')))
    return _SH_DENYRW;
  return read ? _SH_DENYWR : 0;
}

const char *Text(const STRING &path) { return path.IsNull() ? "<NULL>" : path.Ptr(); }

BOOL CopyStream(FILE *source, FILE *destination) {
  char block[FILENAME_COPYBLOCK];
  for (;;) {
    size_t got = fread(block, 1, sizeof(block), source);
    // A write that falls short (a full disk) fails the copy, wherever it happens.
    if (got > 0 && fwrite(block, 1, got, destination) != got)
      return FALSE;
    if (got < sizeof(block))
      return !ferror(source);
  }
}

} // namespace

FILE *FILENAME::fsopen(const FILENAME &path, const char *mode, int share) {
  mode = StringCheckNull(mode, "fsopen mode");
  LOGIT("FILENAME::fsopen(%s, %s, %d)\n", Text(path), mode, share);
  if (share == FILENAME_SHARE_BYMODE)
    share = ShareFromMode(mode);
  FILE *stream = path.IsNull() ? nullptr : _fsopen(path.Ptr(), mode, share);
  if (stream && strchr(mode, 'a'))
    fseek(stream, 0, SEEK_END);
  LOGIT("FILENAME::fsopen(%s, %s, %d) returns f= %p, fd= %d\n", Text(path), mode, share, static_cast<void *>(stream),
        stream ? _fileno(stream) : -1);
  return stream;
}

BOOL FILENAME::Exists() const {
  if (!IsNull() && _access(Ptr(), 0) == 0)
    return TRUE;
  LOGIT("FILENAME::Exists '%s' returns %s\n", Text(*this), strerror(errno));
  return FALSE;
}

BOOL FILENAME::IsDirectory() const {
  int attributes = GetAttributes();
  return attributes != -1 && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

BOOL FILENAME::IsFile() const { return Exists() && !IsDirectory(); }

int64_t FILENAME::GetSize() const {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (IsNull() || !GetFileAttributesExA(Ptr(), GetFileExInfoStandard, &data))
    return -1;
  return (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

int FILENAME::GetAttributes() const {
  DWORD attributes = IsNull() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(Ptr());
  return attributes == INVALID_FILE_ATTRIBUTES ? -1 : static_cast<int>(attributes);
}

BOOL FILENAME::SetAttributes(int attributes) const {
  return !IsNull() && SetFileAttributesA(Ptr(), static_cast<DWORD>(attributes));
}

BOOL FILENAME::SetReadOnly(BOOL readonly) const {
  int attributes = GetAttributes();
  if (attributes == -1)
    return FALSE;
  return SetAttributes(readonly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~FILE_ATTRIBUTE_READONLY);
}

BOOL FILENAME::Remove() const { return !IsNull() && DeleteFileA(Ptr()); }

BOOL FILENAME::MakeDirectory() const { return !IsNull() && CreateDirectoryA(Ptr(), nullptr); }

BOOL FILENAME::RemoveDirectory() const { return !IsNull() && RemoveDirectoryA(Ptr()); }

BOOL FILENAME::Copy(const FILENAME &destination, BOOL overwrite) const {
  if (!overwrite && destination.Exists())
    return FALSE;
  OWNEDSTREAM source(fsopen(*this, "rb"));
  if (!source.Get())
    return FALSE;
  OWNEDSTREAM target(fsopen(destination, "wb"));
  if (!target.Get())
    return FALSE;
  BOOL ok = CopyStream(source.Get(), target.Get());
  // Closing flushes the last block: its failure is a failed copy too.
  return fclose(target.Release()) == 0 && ok;
}

// The new name replaces the last component as written: "~$x.docx" is a name like any other, and the
// file never leaves its folder. Replacing in one step keeps the source when the target is the file itself
// (in another case) and the target when the move fails.
BOOL FILENAME::Rename(const FILENAME &newname, BOOL overwrite) const {
  FILENAME target = Literal(PATHS::Join(PATHS::FolderOf(*this), PATHS::NameOf(newname)));
  BOOL ok = !IsNull() && MoveFileExA(Ptr(), target.Ptr(), overwrite ? MOVEFILE_REPLACE_EXISTING : 0);
  LOGIT("FILENAME::Rename %s to %s returns ok= %d\n", Text(*this), Text(target), ok);
  return ok;
}
