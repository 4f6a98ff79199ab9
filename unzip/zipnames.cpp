// Stored member names turned into safe path parts below the extraction root.
#include "unzip/zipnames.h"

#include <string.h>

#define ZIPNAMES_LITERAL 22 // Control-V

static bool IsDriveName(const std::string &name) {
  if (name.size() < 2 || name[1] != ':')
    return false;
  char c = name[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool ZipIsDeviceName(const std::string &part) {
  static const char *const DEVICES[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
  // Windows ignores an extension and blanks before it: "nul.txt" and "nul .x" are devices.
  std::string base = part.substr(0, part.find('.'));
  while (!base.empty() && base.back() == ' ')
    base.pop_back();
  for (char &c : base)
    if (c >= 'a' && c <= 'z')
      c = (char)(c - 'a' + 'A');
  for (const char *device : DEVICES)
    if (base == device)
      return true;
  // COM1..COM9 and LPT1..LPT9, also with the superscript digits 1, 2, 3 of code page 1252.
  if (base.size() != 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0))
    return false;
  unsigned char digit = (unsigned char)base[3];
  return (digit >= '1' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

// A part that Windows would read as a path of its own, or as the folder above.
static bool IsUnsafePart(const std::string &part) {
  if (part.find_first_of("/\\:") != std::string::npos || ZipIsDeviceName(part))
    return true;
  return part.find_first_not_of(". ") == std::string::npos;
}

// Cuts a ";" followed only by digits from the end of a file name.
static void CutVersion(std::string *name) {
  size_t semicolon = name->rfind(';');
  if (semicolon != std::string::npos && name->find_first_not_of("0123456789", semicolon + 1) == std::string::npos)
    name->erase(semicolon);
}

// Splits the name at "/" and converts the characters of each part.
static void SplitName(const std::string &name, const ZIPNAME_RULES &rules, std::vector<std::string> *parts) {
  std::string part;
  for (size_t i = 0; i < name.size(); i++) {
    unsigned char c = (unsigned char)name[i];
    if (c == ZIPNAMES_LITERAL && i + 1 < name.size()) {
      part += name[++i];
    } else if (c == '/') {
      parts->push_back(part);
      part.clear();
    } else if (c == ':' || (c == ' ' && rules.blanksToUnderscore)) {
      part += '_';
    } else if (c >= 32 && c != 127) {
      part += (char)c;
    }
  }
  parts->push_back(part);
}

// True when every part is "." or empty, and one of them is ".".
static bool OnlyDots(const std::vector<std::string> &split) {
  bool dot = false;
  for (const std::string &part : split) {
    if (!part.empty() && part != ".")
      return false;
    dot = dot || !part.empty();
  }
  return dot;
}

ZIPNAME_RESULT ZipMapName(const std::string &stored, const ZIPNAME_RULES &rules, std::vector<std::string> *parts) {
  parts->clear();
  if (stored.empty())
    return ZIPNAME_EMPTY;
  if (stored[0] == '/' || IsDriveName(stored))
    return ZIPNAME_OUTSIDE;
  bool folder = stored.back() == '/';
  if (folder && rules.junkPaths)
    return ZIPNAME_FOLDER;
  std::string name = rules.junkPaths ? stored.substr(stored.rfind('/') + 1) : stored;
  std::vector<std::string> split;
  SplitName(name, rules, &split);
  for (size_t i = 0; i < split.size(); i++) {
    if (!folder && i + 1 == split.size() && !rules.keepVersion)
      CutVersion(&split[i]);
    if (split[i].empty() || split[i] == ".")
      continue;
    if (IsUnsafePart(split[i]))
      return ZIPNAME_OUTSIDE;
    parts->push_back(split[i]);
  }
  // A folder entry such as "./" names the root, which is there anyway.
  if (folder)
    return ZIPNAME_FOLDER;
  if (parts->empty() && OnlyDots(split))
    return ZIPNAME_DOTS;
  // The last part must be the file's own name, not a folder written as "x/." or "x/".
  if (parts->empty() || split.back().empty() || split.back() == ".")
    return ZIPNAME_EMPTY;
  return ZIPNAME_FILE;
}
