// HASH::Load: replaces a table by the content of a configuration file.
#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "framework/text/hash.h"

BOOL HASH::Load(const char *path) {
  LOGIT("HASH::Load %s\n", StringCheckNull(path, "HASH::Load"));
  STRING content;
  BOOL ok = content.Load(path, "r");
  if (ok) {
    // Many editors begin a UTF-8 file with a byte-order mark; left in, it would become part of the first key.
    if (content.Left(3) == "\xEF\xBB\xBF") {
      content.CutLeft(3);
      LOGIT("HASH::Load %s begins with a UTF-8 byte-order mark, skipped\n", path);
    }
    HASH loaded(content);
    if (loaded.Key.IsNull())
      loaded.Key = Key;
    *this = loaded;
  }
  LOGIT("HASH::Load returns ok= %d, %s\n", ok, OSYS::GetLastErrorString().Ptr());
  return ok;
}
