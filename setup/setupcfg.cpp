// Language selection and continuation merging of a configuration table, and its value conventions.
#include "setup/setupcfg.h"

namespace {

BOOL EndsWith(const STRING &key, const STRING &suffix) {
  return key.Length() >= suffix.Length() && key.Right(suffix.Length()) == suffix;
}

// The key without the suffix; "Intro.de.de" loses it twice, so no key is left that still carries it.
STRING WithoutSuffix(const STRING &key, const STRING &suffix) {
  STRING base(key);
  do
    base.Truncate(base.Length() - suffix.Length());
  while (!suffix.IsEmpty() && EndsWith(base, suffix));
  return base;
}

void SelectLanguage(HASH &table, const STRING &suffix) {
  STRINGARRAY keys = table.Keys();
  for (int i = 0; i < keys.Count(); i++) {
    const STRING &key = *keys.Get(i);
    if (!key.Find("."))
      continue;
    if (EndsWith(key, suffix)) {
      STRING value = table.Get(key.Ptr());
      table.Get(WithoutSuffix(key, suffix).Ptr()) = value;
    }
    table.Delete(key.Ptr());
  }
}

void MergeContinuations(HASH &table) {
  STRINGARRAY keys = table.Keys();
  for (int i = 0; i < keys.Count(); i++) {
    const STRING &key = *keys.Get(i);
    if (key.Find("_"))
      continue;
    for (int n = 0; n < SETUPCFG_CONTINUATIONS; n++) {
      STRING continuation = key + "_" + STRING(n);
      if (!table.Exists(continuation.Ptr()))
        continue;
      STRING more = table.Get(continuation.Ptr());
      table.Get(key.Ptr()).Append(more);
      // A continuation written twice is merged once, as a lookup finds only the first.
      while (table.Delete(continuation.Ptr()))
        ;
    }
  }
}

} // namespace

void ApplyLanguageSuffix(HASH &table, const char *suffix) {
  SelectLanguage(table, STRING(StringCheckNull(suffix, "ApplyLanguageSuffix")));
  MergeContinuations(table);
}

int CfgNumber(HASH &table, const char *key) { return table.Get(key).ToInt(); }

STRINGARRAY CfgList(HASH &table, const char *key) {
  STRINGARRAY fields(table.Get(key), "|");
  for (int i = fields.Count() - 1; i >= 0; i--)
    if (fields.Get(i)->IsEmpty())
      fields.DeleteItem(i);
  return fields;
}
