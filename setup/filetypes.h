// The file types a product registers under the classes root ("FileTypes" of "setup.cfg").
#pragma once

#include "framework/text/strings.h"

// One field of "FileTypes": extension;class=description;open command;icon;options.
struct FILETYPE {
  STRING Extension;
  STRING ClassName;
  STRING Description;
  STRING Command; // relative to the install folder, or "{null}" for no open verb
  STRING Icon;    // relative to the install folder
  BOOL TextEdit;  // the options hold "{textedit}": an edit verb with Notepad
};

// FALSE when the field (blanks and tabs at both ends removed) lacks the extension, the command, the icon,
// the class name or the description.
BOOL ParseFileType(const STRING &field, FILETYPE &type);

// The open verb's command line: the program, quoted, in the install folder (prefix ends in "\"), then the
// rest with every "%1" in quotes, so that neither path nor document splits at a blank.
STRING OpenCommand(const STRING &prefix, const STRING &command);

// Registers every valid field of list below the install folder whose prefix ends in "\". Returns the
// pairs "extension|class" of the types whose keys this install created or changed, or that the
// product's previous record (previous) already listed, without a trailing "|".
STRING RegisterFileTypes(const STRING &list, const STRING &prefix, const STRING &previous);
