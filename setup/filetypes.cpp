// File types under the classes root: parsing "FileTypes", writing the keys, and telling which keys this
// install created or changed, so that an uninstall removes only what is the product's.
#include "setup/filetypes.h"

#include <string.h>

#include "framework/app/orlix.h"
#include "framework/os/registry.h"

namespace {

// A type whose command field is exactly this text gets no open command key; its other keys are
// still written.
const char NOCOMMAND[] = "{null}";
const char TEXTEDIT[] = "{textedit}";
const char EDITCOMMAND[] = "notepad \"%1\"";

// Writes a key's default value; TRUE when the key was missing or held another value.
BOOL SetDefault(const STRING &key, const STRING &value) {
  // The old value is read through a handle closed at the block's end, before the key is opened for
  // creation.
  STRING before;
  BOOL had = FALSE;
  {
    REGISTRY existing(HKEY_CLASSES_ROOT, key.Ptr(), nullptr, REGISTRY_READ);
    had = existing.IsOpen() && existing.Read(nullptr, before);
  }
  REGISTRY target(HKEY_CLASSES_ROOT, key.Ptr(), nullptr, REGISTRY_CREATE);
  if (!target.Write(nullptr, value.Ptr()))
    LOGIT("SETUP::RegisterFileTypes cannot write %s\n", key.Ptr());
  // A missing key or a different old value counts as created or changed; only an identical value
  // returns FALSE.
  return !had || strcmp(before.Ptr(), value.Ptr()) != 0;
}

// TRUE when the pair stands in the list of pairs.
BOOL Listed(const STRING &pairs, const FILETYPE &type) {
  // The list alternates extension and class name, so pairs start at even tokens; for
  // ".abc|Abc.File|.xyz|Xyz.File", i takes 0 and 2, then token 4 is null and the search ends.
  for (int i = 0;; i += 2) {
    STRING extension = pairs.Token(i, "|");
    if (extension.IsNull())
      return FALSE;
    if (extension == type.Extension && pairs.Token(i + 1, "|", TOKEN_NOTNULL) == type.ClassName)
      return TRUE;
  }
}

// Writes one type's keys; TRUE when any of them was created or changed.
BOOL Register(const FILETYPE &type, const STRING &prefix) {
  // Each SetDefault call comes before "|| changed", so every key is written even after an earlier
  // one has already changed.
  BOOL changed = SetDefault(type.Extension, type.ClassName);
  changed = SetDefault(type.ClassName, type.Description) || changed;
  changed = SetDefault(type.ClassName + "\\DefaultIcon", prefix + type.Icon) || changed;
  if (!(type.Command == NOCOMMAND))
    changed = SetDefault(type.ClassName + "\\Shell\\open\\command", OpenCommand(prefix, type.Command)) || changed;
  if (type.TextEdit)
    changed = SetDefault(type.ClassName + "\\Shell\\edit\\command", EDITCOMMAND) || changed;
  return changed;
}

} // namespace

// The field reads "extension;class=description;command;icon;flags", with blanks cut at both ends;
// the flags part is optional, but the other five parts must all be non-empty.
BOOL ParseFileType(const STRING &field, FILETYPE &type) {
  STRING text(field);
  text.Strip('B', " \t");
  STRING classpart = text.Token(1, ";", TOKEN_NOTNULL);
  type.Extension = text.Token(0, ";", TOKEN_NOTNULL);
  type.ClassName = classpart.Token(0, "=", TOKEN_NOTNULL);
  type.Description = classpart.Token(1, "=", TOKEN_REST | TOKEN_NOTNULL);
  type.Command = text.Token(2, ";", TOKEN_NOTNULL);
  type.Icon = text.Token(3, ";", TOKEN_NOTNULL);
  type.TextEdit = text.Token(4, ";", TOKEN_NOTNULL).Pos(TEXTEDIT) >= 0;
  return !type.Extension.IsEmpty() && !type.Command.IsEmpty() && !type.Icon.IsEmpty() && !type.ClassName.IsEmpty() &&
         !type.Description.IsEmpty();
}

STRING OpenCommand(const STRING &prefix, const STRING &command) {
  STRING text(command);
  text.Strip('L', " \t");
  STRING program, rest;
  // A quoted program runs to its closing quote, and the arguments follow it; an unquoted one ends
  // at the first space.
  if (text.Ptr()[0] == '"') {
    program = text.Token(1, "\"", TOKEN_NOTNULL);
    rest = text.Token(2, "\"", TOKEN_REST | TOKEN_NOTNULL);
  } else {
    program = text.Token(0, " ", TOKEN_NOTNULL);
    rest = text.Token(1, " ", TOKEN_REST | TOKEN_NOTNULL);
  }
  program.Replace("/", "\\", TRUE);
  rest.Strip('B', " \t");
  // Quotes are first taken off "%1" and then put around every "%1", so each one ends up quoted
  // exactly once: "view.exe %1" with prefix P gives "\"Pview.exe\" \"%1\"".
  rest.Replace("\"%1\"", "%1", TRUE);
  rest.Replace("%1", "\"%1\"", TRUE);
  STRING line = "\"" + prefix + program + "\"";
  return rest.IsEmpty() ? line : line + " " + rest;
}

STRING RegisterFileTypes(const STRING &list, const STRING &prefix, const STRING &previous) {
  STRING pairs("");
  STRING field;
  for (int i = 0; !(field = list.Token(i, "|")).IsNull(); i++) {
    FILETYPE type;
    if (!ParseFileType(field, type)) {
      LOGIT("SETUP::RegisterFileTypes ignores '%s'\n", field.Ptr());
      continue;
    }
    BOOL changed = Register(type, prefix);
    // Keys that already held these values count as the product's only when the earlier record
    // listed the pair; otherwise they belong to something else.
    BOOL ours = changed || Listed(previous, type);
    LOGIT("SETUP::RegisterFileTypes %s=%s changed= %d recorded= %d\n", type.Extension.Ptr(), type.ClassName.Ptr(),
          changed, ours);
    if (ours)
      pairs.Append(type.Extension).Append("|").Append(type.ClassName).Append("|");
  }
  // The result reads "ext|class|ext|class", or an empty text when no type is recorded.
  pairs.Strip('R', "|");
  return pairs;
}
