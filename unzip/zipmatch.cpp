// Wildcard matching of member names, in linear passes with one backtracking point per "*".
#include "unzip/zipmatch.h"

#include <stddef.h>

static unsigned char Fold(unsigned char c, bool ignoreCase) {
  return ignoreCase && c >= 'A' && c <= 'Z' ? (unsigned char)(c - 'A' + 'a') : c;
}

// Matches one character against the set that starts after "[" at *p; moves *p behind the
// closing "]". Returns -1 when the set has no closing "]", else 1 for a match and 0 for none.
static int MatchSet(const char **p, unsigned char c, bool ignoreCase) {
  const char *s = *p;
  bool negate = *s == '!' || *s == '^';
  if (negate)
    s++;
  bool found = false;
  unsigned char folded = Fold(c, ignoreCase);
  while (*s != ']') {
    if (*s == '\\' && s[1])
      s++;
    if (!*s)
      return -1;
    unsigned char low = (unsigned char)*s++;
    unsigned char high = low;
    if (*s == '-' && s[1] && s[1] != ']') {
      s++;
      if (*s == '\\' && s[1])
        s++;
      high = (unsigned char)*s++;
    }
    if ((c >= low && c <= high) || (folded >= Fold(low, ignoreCase) && folded <= Fold(high, ignoreCase)))
      found = true;
  }
  *p = s + 1;
  return found != negate;
}

// Matches the pattern element at *p with character c and moves *p past it; -1 when the
// pattern is broken (a set without "]").
static int MatchOne(const char **p, unsigned char c, bool ignoreCase) {
  const char *s = *p;
  if (*s == '?') {
    *p = s + 1;
    return 1;
  }
  if (*s == '[') {
    *p = s + 1;
    return MatchSet(p, c, ignoreCase);
  }
  if (*s == '\\' && s[1])
    s++;
  *p = s + 1;
  return Fold((unsigned char)*s, ignoreCase) == Fold(c, ignoreCase);
}

bool ZipMatch(const char *pattern, const char *name, bool ignoreCase) {
  if (!pattern || !name)
    return false;
  const char *p = pattern;
  const char *n = name;
  const char *starPattern = nullptr; // behind the last "*"
  const char *starName = nullptr;    // where that "*" stopped matching so far
  for (;;) {
    if (*p == '*') {
      while (*p == '*')
        p++;
      if (!*p)
        return true;
      starPattern = p;
      starName = n;
      continue;
    }
    if (!*n && !*p)
      return true;
    int matched = *n && *p ? MatchOne(&p, (unsigned char)*n, ignoreCase) : 0;
    if (matched < 0)
      return false;
    if (matched) {
      n++;
      continue;
    }
    // Retry with the last "*" taking one more character.
    if (!starPattern || !*starName)
      return false;
    p = starPattern;
    n = ++starName;
  }
}

std::string ZipLiteralPattern(const char *name) {
  std::string pattern;
  for (; name && *name; name++) {
    bool wild = *name == '*' || *name == '?' || *name == '[';
    if (wild)
      pattern += '[';
    pattern += *name;
    if (wild)
      pattern += ']';
  }
  return pattern;
}
