// Fuzz target: the configuration format parser of HASH and the language and continuation processing of
// "setup.cfg", on arbitrary bytes. Any crash, leak or undefined behaviour is a finding.
#include <stddef.h>
#include <stdint.h>

#include "framework/text/hash.h"
#include "setup/setupcfg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  STRING text("");
  text.AppendBytes(data, static_cast<STRING_SIZE_T>(size));
  HASH table(text);
  HASH copy(table);
  // The language suffix comes from the input's first line, as a language module could supply any text.
  ApplyLanguageSuffix(copy, text.Line(0, TOKEN_NOTNULL).Left(8).Ptr());
  copy.Get("AppName").Default(STRING("x"));
  CfgList(copy, "StartmenuOpts");
  CfgNumber(copy, "DesktopIcon");
  STRINGARRAY keys = table.Keys();
  for (int i = 0; i < keys.Count(); i++)
    if (table.IndexOf(keys.Get(i)->Ptr()) < 0 || !table.Delete(keys.Get(i)->Ptr()))
      __builtin_trap();
  if (table.Count() != 0)
    __builtin_trap();
  return 0;
}
