// The process-wide shell-string table and the expansion of placeholders for special folders and names.
#include <string.h>

#include "framework/app/orlix.h"
#include "framework/os/filename.h"
#include "framework/os/osys_win32.h"
#include "framework/os/semaphores.h"

namespace {

// Name is the placeholder as given, Alias its $(...) form and Value the folder text that replaces
// either one.
struct SHELLSTRING {
  STRING Name;
  STRING Alias;
  STRING Value;
  int Flag;
};

struct BUILTINSHELLSTRING {
  const char *Name;
  int FolderId;
};

// Two placeholders map to OSYS_PATH_HOME, so both expand to the same folder.
const BUILTINSHELLSTRING BUILTINS[] = {
    {"%USERHOME%", OSYS_PATH_HOME},
    {"%USERPROFILE%", OSYS_PATH_HOME},
    {"%USERDOCUMENTS%", OSYS_PATH_DOCUMENTS},
    {"%USERDESKTOP%", OSYS_PATH_DESKTOP},
    {"%APPDATA%", OSYS_PATH_APPDATA},
    {"%ALLUSERAPPDATA%", OSYS_PATH_COMMONAPPDATA},
    {"%ALLUSERPROFILE%", OSYS_PATH_COMMONDOCUMENTS},
    {"%USERPICTURES%", OSYS_PATH_PICTURES},
};

// The table is read and changed by any thread that builds a path; the section is re-entered by the
// thread that fills it.
struct SHELLTABLE {
  // A slot with an empty Name is free; the table never holds more than FILENAME_SHELLSTRINGS
  // entries.
  SHELLSTRING Entries[FILENAME_SHELLSTRINGS];
  CRITSECT Lock;
  // Set while ShellStringsInit fills the table, so that the ShellStringSet calls it makes do not
  // start filling again.
  BOOL Filling = FALSE;
};

SHELLTABLE &Table() {
  static SHELLTABLE table;
  return table;
}

BOOL StartsWithNoCase(const STRING &text, const STRING &prefix) {
  // Compares the leading prefix-length characters with STRING's ==.
  return text.Length() >= prefix.Length() && text.Left(prefix.Length()) == prefix;
}

void ReplacePrefix(STRING &text, const STRING &prefix, const STRING &replacement) {
  if (!StartsWithNoCase(text, prefix))
    return;
  text.CutLeft(prefix.Length());
  text.Insert(replacement.Ptr(), 0);
}

// Example: "%APPDATA%" with '%' stripped becomes "$(APPDATA)".
STRING AliasOf(const char *name) {
  STRING bare(name);
  bare.Strip('B', "%");
  return "$(" + bare + ")";
}

// Longest value first, so that a longer folder is replaced before a shorter one that is its prefix.
void SortByValueLength(SHELLSTRING *entries) {
  // Bubble sort; the strict < keeps entries of equal length in their order.
  BOOL swapped = TRUE;
  while (swapped) {
    swapped = FALSE;
    for (int i = 0; i + 1 < FILENAME_SHELLSTRINGS; i++)
      if (entries[i].Value.Length() < entries[i + 1].Value.Length()) {
        SHELLSTRING first = entries[i];
        entries[i] = entries[i + 1];
        entries[i + 1] = first;
        swapped = TRUE;
      }
  }
}

// Only a match at the very start of text is replaced, under the name or under the alias.
void ExpandFolders(STRING &text) {
  SHELLTABLE &table = Table();
  CRITSECTLOCK lock(table.Lock);
  for (const SHELLSTRING &entry : table.Entries) {
    if (entry.Name.IsEmpty() || entry.Value.IsEmpty())
      continue;
    STRING folder(entry.Value);
    // Example: the value "C:\Data\" becomes "C:\Data", so "%APPDATA%\x" turns into "C:\Data\x"
    // with a single separator.
    folder.Strip('R', "\\/");
    ReplacePrefix(text, entry.Name, folder);
    ReplacePrefix(text, entry.Alias, folder);
  }
}

BOOL NeedsExpansion(const STRING &text) {
  if (text.IsEmpty())
    return FALSE;
  char first = text.Ptr()[0];
  // Only a leading $, % or ~, or an embedded user or computer name placeholder, leads to
  // expansion; every other text is only normalised.
  return first == '$' || first == '%' || first == '~' || text.iFind("%USERNAME%") || text.iFind("%COMPUTERNAME%");
}

void Normalise(STRING &text) {
  text.Replace("/", "\\", TRUE);
  STRING_SIZE_T length = text.Length();
  // Example: "a/b//" becomes "a\b\\" above, and dropping the trailing backslashes leaves "a\b".
  while (length > 0 && text.Ptr()[length - 1] == '\\')
    length--;
  if (length < text.Length())
    text.Truncate(length);
}

} // namespace

BOOL ShellStringsInit() {
  SHELLTABLE &table = Table();
  CRITSECTLOCK lock(table.Lock);
  // A filled table (first entry named) or one being filled returns FALSE. The critical section can
  // be re-entered by the filling thread, so the nested ShellStringSet calls do not block.
  if (!table.Entries[0].Name.IsEmpty() || table.Filling)
    return FALSE;
  table.Filling = TRUE;
  LOGIT("FILENAME::ShellStringsInit\n");
  for (const BUILTINSHELLSTRING &builtin : BUILTINS)
    ShellStringSet(builtin.Name, OSYS::GetSystemPath(builtin.FolderId).Ptr(), 0);
  LOGIT("FILENAME::ShellStringsInit done\n");
  table.Filling = FALSE;
  return TRUE;
}

void ShellStringSet(const char *name, const char *value, int flag) {
  name = StringCheckNull(name, "ShellStringSet name");
  value = StringCheckNull(value, "ShellStringSet value");
  LOGIT("FILENAME::ShellStringSet %s %s\n", name, value);
  ShellStringsInit();
  SHELLTABLE &table = Table();
  CRITSECTLOCK lock(table.Lock);
  for (SHELLSTRING &entry : table.Entries) {
    // Takes the first free slot or the slot of the same name (compared with strcmp). When every
    // slot holds another name, nothing is stored.
    if (!entry.Name.IsEmpty() && strcmp(entry.Name.Ptr(), name) != 0)
      continue;
    entry.Name = name;
    entry.Alias = AliasOf(name);
    entry.Value = value;
    entry.Flag = flag;
    break;
  }
  // Re-sorted after every set so ExpandFolders always tries longer folders first.
  SortByValueLength(table.Entries);
}

STRING &STRING::ExpandShellString() {
  if (NeedsExpansion(*this)) {
    ShellStringsInit();
    STRING before(*this);
    Replace("/", "\\", TRUE);
    // The conversion just above has already turned "~/x" into "~\x"; this becomes "%USERHOME%\x".
    if (Left(2) == "~\\") {
      CutLeft(1);
      Insert("%USERHOME%", 0);
    }
    STRING user = OSYS::GetUserName();
    // A null user name inserts the text "<NULL>".
    Replace("%USERNAME%", user.IsNull() ? "<NULL>" : user.Ptr(), FALSE);
    Replace("%COMPUTERNAME%", OSYS::GetComputerName().Ptr(), FALSE);
    ExpandFolders(*this);
    LOGIT("FILENAME::ExpandShellString %s -> %s\n", before.Ptr(), Ptr());
  }
  // Runs on every text, including one that needed no expansion.
  Normalise(*this);
  return *this;
}
