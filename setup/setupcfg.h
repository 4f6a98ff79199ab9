// The processing of "setup.cfg" beyond its file format: language variants, continuation keys and the
// conventions by which the pages read numbers and lists.
#pragma once

#include "framework/text/hash.h"

#define SETUPCFG_FILENAME "setup.cfg"
// Continuation keys KEY_0 to KEY_23 are appended to KEY.
#define SETUPCFG_CONTINUATIONS 24

// Lets every key ending in suffix (say ".de") replace the key without it and drops the other dotted
// keys, then appends KEY_0 ... KEY_23 to KEY for every KEY without "_" and removes them.
void ApplyLanguageSuffix(HASH &table, const char *suffix);

// A number: the leading decimal digits of the value, 0 for an empty or missing value.
int CfgNumber(HASH &table, const char *key);
// The non-empty fields of a list value, separated by "|"; a field may hold parts separated by ";".
STRINGARRAY CfgList(HASH &table, const char *key);
