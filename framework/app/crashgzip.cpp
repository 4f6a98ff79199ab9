// The gzip copy of a crash dump: the ".dmp" goes only when its ".gz" is known to be whole.
#include <stdio.h>
#include <zlib.h>

#include "framework/app/crashdump.h"
#include "framework/app/orlix.h"
#include "framework/os/owned.h"

namespace {

// Copies source into gz; TRUE when the source was read to its end and every piece was taken whole.
BOOL CopyPieces(FILE *source, gzFile gz, long *total) {
  char piece[CRASHDUMP_GZIPPIECE];
  size_t got;
  while ((got = fread(piece, 1, sizeof(piece), source)) > 0) {
    if (gzwrite(gz, piece, static_cast<unsigned>(got)) != static_cast<int>(got))
      return FALSE;
    *total += static_cast<long>(got);
  }
  return !ferror(source);
}

} // namespace

BOOL GzipDumpFile(const STRING &path) {
  STRING target = path + ".gz";
  OWNEDSTREAM source(fopen(path.Ptr(), "rb"));
  gzFile gz = source.IsValid() ? gzopen(target.Ptr(), "wb") : nullptr;
  BOOL opened = gz != nullptr;
  long total = 0;
  BOOL copied = opened && CopyPieces(source.Get(), gz, &total);
  BOOL closed = opened && gzclose(gz) == Z_OK;
  source.Reset();
  BOOL complete = copied && closed && total > 0;
  LOGIT("ORLIXAPP::GzipDumpFile %s: %ld bytes, complete= %d\n", target.Ptr(), total, complete);
  if (complete)
    DeleteFileA(path.Ptr());
  else if (opened)
    DeleteFileA(target.Ptr());
  return complete;
}
