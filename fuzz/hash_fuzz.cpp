// Fuzz target: the configuration format parser of HASH and the language and continuation processing of
// "setup.cfg", on arbitrary bytes. Any crash, leak or undefined behaviour is a finding.
#include <stddef.h>
#include <stdint.h>

#include "framework/text/hash.h"
#include "setup/setupcfg.h"

namespace {

// What the language and continuation processing promises: no dotted key still ends in the suffix, and
// no continuation K_0 ... K_23 stays beside a base key K without "_".
void CheckLanguageProcessing(HASH &table, const STRING &suffix) {
  STRINGARRAY keys = table.Keys();
  for (int i = 0; i < keys.Count(); i++) {
    const STRING &key = *keys.Get(i);
    if (key.Find(".") && key.Length() >= suffix.Length() && key.Right(suffix.Length()) == suffix)
      __builtin_trap();
    if (key.Find("_"))
      continue;
    for (int n = 0; n < SETUPCFG_CONTINUATIONS; n++)
      if (table.Exists((key + "_" + STRING(n)).Ptr()))
        __builtin_trap();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  STRING text("");
  text.AppendBytes(data, static_cast<STRING_SIZE_T>(size));
  HASH table(text);
  HASH copy(table);
  // The language suffix comes from the input's first line, as a language module could supply any text.
  STRING suffix(text.Line(0, TOKEN_NOTNULL).Left(8).Ptr());
  ApplyLanguageSuffix(copy, suffix.Ptr());
  CheckLanguageProcessing(copy, suffix);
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
