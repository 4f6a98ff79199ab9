// The wildcard matcher of member names: "*", "?", bracket sets and "\" escapes.
#pragma once

#include <string>

// True when name matches pattern as a whole: "*" matches any run of characters,
// "?" any one, "[...]" a set or range ("!" or "^" after "[" negates it, "\" inside takes the
// next character literally, a set without its "]" matches nothing), and "\" outside a set
// takes the next character literally. With ignoreCase, ASCII letters match across case.
// NULL pattern or name match nothing.
bool ZipMatch(const char *pattern, const char *name, bool ignoreCase);

// The pattern that matches exactly name: "*", "?" and "[" are put into sets of their own, so
// that a member whose name holds them is still selected by its name alone.
std::string ZipLiteralPattern(const char *name);
