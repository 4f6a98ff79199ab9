// HASH::Load: replaces a table by the content of a configuration file.
#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "framework/text/hash.h"

BOOL HASH::Load(const char *path) {
  LOGIT("HASH::Load %s\n", StringCheckNull(path, "HASH::Load"));
  STRING content;
  // Makers write the file in any editor: one saved as UTF-8 or UTF-16 still reads as the characters typed.
  BOOL ok = content.LoadText(path);
  if (ok) {
    HASH loaded(content);
    if (loaded.Key.IsNull())
      loaded.Key = Key;
    *this = loaded;
  }
  LOGIT("HASH::Load returns ok= %d, %s\n", ok, OSYS::GetLastErrorString().Ptr());
  return ok;
}
