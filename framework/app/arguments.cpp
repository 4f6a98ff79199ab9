// Splits the command line and answers the switch queries over the processed arguments.
#include "framework/app/arguments.h"

#include <string.h>

#include "framework/app/orlix.h"

namespace {

// Space and tab are the only separators; other whitespace stays inside an argument.
BOOL IsBlank(char c) { return c == ' ' || c == '\t'; }

// A leading '/' or '-' marks a switch.
BOOL IsSwitch(const STRING &argument) {
  const char *text = argument.Ptr();
  return text[0] == '/' || text[0] == '-';
}

// TRUE when text begins with name, ignoring case; a prefix test.
BOOL BeginsWith(const char *text, const char *name) {
  // The name's length decides the match: text is cut to it and compared whole, so "/LOGITHARD"
  // begins with "LOGIT". A text shorter than name is rejected before the cut.
  size_t length = strlen(name);
  if (strlen(text) < length)
    return FALSE;
  STRING head(text);
  head.Truncate(static_cast<STRING_SIZE_T>(length));
  return head == name;
}

// Reads one argument at text; returns where the next one starts.
const char *SplitOne(const char *text, const char *end, STRING &argument) {
  const char *stop;
  // A quoted argument runs to the next quote, without either quote, and to the end of the line
  // when no quote closes it: "a b" c gives "a b", then "c".
  if (*text == '"') {
    text++;
    stop = static_cast<const char *>(memchr(text, '"', static_cast<size_t>(end - text)));
    if (!stop)
      stop = end;
    argument.Make(static_cast<STRING_SIZE_T>(stop - text), text);
    // Steps past the closing quote only when one was found.
    stop = stop < end ? stop + 1 : end;
  } else {
    stop = text;
    while (stop < end && !IsBlank(*stop))
      stop++;
    argument.Make(static_cast<STRING_SIZE_T>(stop - text), text);
  }
  // Blanks between arguments are skipped, so the returned pointer is the next argument's first
  // character or end.
  while (stop < end && IsBlank(*stop))
    stop++;
  return stop;
}

} // namespace

ARGUMENTLIST ARGUMENTLIST::Split(const char *commandline, const char *argument0) {
  ARGUMENTLIST list;
  list.Add(STRING(argument0));
  // A null command line counts as empty and leaves only argument 0.
  const char *text = commandline ? commandline : "";
  const char *end = text + strlen(text);
  // Blanks are trimmed at both ends so that trailing blanks do not produce a final empty argument.
  while (text < end && IsBlank(*text))
    text++;
  while (end > text && IsBlank(end[-1]))
    end--;
  for (int split = 0; text < end; split++) {
    STRING argument;
    // Past the limit, the remaining text is kept verbatim, quotes and blanks included.
    if (split == ARGUMENTS_MAXSPLIT) {
      argument.Make(static_cast<STRING_SIZE_T>(end - text), text);
      list.Add(argument);
      break;
    }
    text = SplitOne(text, end, argument);
    list.Add(argument);
  }
  return list;
}

BOOL ARGUMENTLIST::TestArg(const char *name) const {
  BOOL found = FALSE;
  // Every argument is checked, with no early exit; the text after the sign must equal name as a
  // whole.
  for (const STRING &argument : Items)
    if (IsSwitch(argument) && StringCompareNoCase(argument.Ptr() + 1, name) == 0)
      found = TRUE;
  LOGIT("TestArg(\"%s\") returned %d\n", name, found);
  return found;
}

BOOL ARGUMENTLIST::TestArgValue(const char *name, int n) const {
  STRING withcolon = STRING(name) + ":";
  int seen = 0;
  BOOL found = FALSE;
  for (const STRING &argument : Items) {
    const char *text = argument.Ptr();
    // "-name" must match exactly, while "/name:" is a prefix test. "-name:x" and a bare "/name"
    // therefore do not count.
    BOOL matches = (text[0] == '-' && StringCompareNoCase(text + 1, name) == 0) ||
                   (text[0] == '/' && BeginsWith(text + 1, withcolon.Ptr()));
    // Only matching arguments advance seen, and n counts from 0: with "-x /x:1 /x:2", n=1 finds
    // "/x:1".
    if (matches && seen++ == n) {
      found = TRUE;
      break;
    }
  }
  LOGIT("TestArgValue(\"%s\", %d) returned %d\n", name, n, found);
  return found;
}

STRING ARGUMENTLIST::GetArgValue(const char *name, int n) const {
  STRING value;
  size_t namelength = strlen(name);
  int seen = 0;
  for (size_t i = 0; i < Items.size(); i++) {
    const char *text = Items[i].Ptr();
    // Both signs take a plain prefix with no colon required, so "LOGIT" also matches "/LOGITHARD".
    if (!IsSwitch(Items[i]) || !BeginsWith(text + 1, name) || seen++ != n)
      continue;
    if (text[0] == '/') {
      const char *rest = text + 1 + namelength;
      // An optional colon after the name is dropped: "/name:v" and "/namev" both give "v".
      value = rest + (*rest == ':' ? 1 : 0);
    } else if (i + 1 < Items.size()) {
      value = Items[i + 1];
    }
    break;
  }
  LOGIT("GetArgValue(\"%s\", %d) returned %s\n", name, n, value.IsNull() ? "<NULL>" : value.Ptr());
  return value;
}
