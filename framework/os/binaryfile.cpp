// BINARY::Load and BINARY::Save: whole files in text or binary mode, with the sharing rules of fsopen.
#include <io.h>
#include <stdio.h>

#include "framework/app/orlix.h"
#include "framework/os/filename.h"
#include "framework/os/osys_win32.h"
#include "framework/text/strings.h"

#define BINARY_READPIECE 32768
#define BINARY_LOADBLOCK 65536

namespace {

// Reads the whole stream; FALSE when a read failed, which leaves the caller's content alone.
BOOL ReadStream(FILE *stream, BINARY &content) {
  char piece[BINARY_READPIECE];
  for (;;) {
    size_t got = fread(piece, 1, sizeof(piece), stream);
    content.AppendBytes(piece, static_cast<STRING_SIZE_T>(got));
    if (got < sizeof(piece))
      return !ferror(stream);
  }
}

const char *Outcome(BOOL ok) { return ok ? "OK" : nullptr; }

} // namespace

BOOL BINARY::Load(const char *path, const char *mode) {
  FILENAME file(path);
  int64_t size = file.GetSize();
  LOGIT("BINARY::Load %s (%d bytes)\n", file.Ptr(), static_cast<int>(size));
  OWNEDSTREAM stream(FILENAME::fsopen(file, mode, FILENAME_SHARE_BYMODE));
  BOOL ok = stream.Get() != nullptr;
  if (ok) {
    BINARY content;
    // One allocation for the whole file: text mode only ever makes it shorter.
    if (size > 0 && size < INT32_MAX - BINARY_LOADBLOCK)
      content.BlockSize =
          static_cast<STRING_SIZE_T>((size + BINARY_LOADBLOCK - 1) / BINARY_LOADBLOCK * BINARY_LOADBLOCK);
    content.Make(0, "");
    ok = ReadStream(stream.Get(), content);
    if (ok)
      *this = static_cast<BINARY &&>(content);
  }
  const char *outcome = Outcome(ok);
  LOGIT("BINARY::Load returns %p, %d bytes, %s\n", static_cast<void *>(stream.Get()), static_cast<int>(StrLen),
        outcome ? outcome : OSYS::GetLastErrorString().Ptr());
  return ok;
}

BOOL BINARY::Save(const char *path, const char *mode) {
  FILENAME file(path);
  LOGIT("BINARY::Save %s\n", file.Ptr());
  OWNEDSTREAM stream(FILENAME::fsopen(file, mode, FILENAME_SHARE_BYMODE));
  int written = -1;
  BOOL ok = FALSE;
  void *opened = stream.Get();
  if (stream.Get()) {
    const char *bytes = Buffer ? Buffer : StringCheckNull(nullptr, "STRING::Save");
    written = static_cast<int>(fwrite(bytes, 1, static_cast<size_t>(StrLen), stream.Get()));
    BOOL flushed = fflush(stream.Get()) == 0;
    // A short write, a failed flush or close (a full disk) is a failed save.
    ok = written == StrLen && flushed && _commit(_fileno(stream.Get())) == 0;
    ok = fclose(stream.Release()) == 0 && ok;
  }
  const char *outcome = Outcome(ok);
  LOGIT("BINARY::Save returns %p, %d bytes, %s\n", opened, written,
        outcome ? outcome : OSYS::GetLastErrorString().Ptr());
  return ok;
}

BOOL STRING::LoadText(const char *path) {
  STRING content;
  if (!content.Load(path, "r"))
    return FALSE;
  // Text mode ends a file at its first byte 26, which UTF-16 holds in characters such as U+201A.
  if (content.IsUtf16Text() && !content.Load(path, "rb"))
    return FALSE;
  *this = content.TextFromFile();
  return TRUE;
}
