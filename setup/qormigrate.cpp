// The settings migrations of the QOR product hooks and the link-safe copies they are made of.
#include "setup/qormigrate.h"

#include "framework/app/orlix.h"
#include "framework/os/osysfile.h"
#include "framework/os/registry.h"
#include "framework/text/paths.h"

namespace {

// The backup folders are made inside the new data folder, so the copies stay below it.
const char VERSION5BACKUP[] = "QOR Files V5 Backup";
const char VERSION34BACKUP[] = "Previous Version Files (Backup)";
// Files of a version 5 data folder that are not settings: logs, fee lists, phone book caches, help files.
const char *const VERSION5SKIPPED[] = {".log", ".fee", ".qph", ".gid", ".hlp"};

// A registry value may hold its terminating zero byte: the text is what stands before the first one.
STRING AsText(const STRING &value) { return STRING(value.Ptr()); }

// An index equal to the length gives FALSE, so callers may test the position just past a match.
BOOL IsSeparatorAt(const STRING &text, STRING_SIZE_T i) {
  return i < text.Length() && (text.Ptr()[i] == '\\' || text.Ptr()[i] == '/');
}

// Strips every trailing "\" and "/", so "C:\QOR\\" becomes "C:\QOR".
STRING WithoutTrailingSeparators(const STRING &path) {
  STRING stripped(path);
  stripped.Strip('R', "\\/");
  return stripped;
}

BOOL IsLink(const FILENAME &path) {
  // -1 marks a path that cannot be read. Such a path, for example one that does not exist yet, is
  // not a link.
  int attributes = path.GetAttributes();
  return attributes != -1 && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// TRUE when no existing component from root down to target is a link, so a write to target stays below
// root. target must lie inside root.
BOOL StaysBelow(const FILENAME &target, const FILENAME &root) {
  if (!QorIsWithin(target, root))
    return FALSE;
  // rest is target without the root's stripped length. For root "D:\Data\" and target
  // "D:\Data\Options\x.ini", the walk checks D:\Data, then D:\Data\Options, then
  // D:\Data\Options\x.ini.
  STRING rest = STRING(target).Mid(WithoutTrailingSeparators(root).Length());
  FILENAME walk = FILENAME::Literal(WithoutTrailingSeparators(root));
  if (IsLink(walk))
    return FALSE;
  STRINGARRAY parts(rest, "\\");
  for (int i = 0; i < parts.Count(); i++) {
    // Empty parts come from the leading separator or from doubled ones, and they add no component.
    if (parts.Get(i)->IsEmpty())
      continue;
    walk = FILENAME::Literal(walk + "\\" + *parts.Get(i));
    if (IsLink(walk))
      return FALSE;
  }
  return TRUE;
}

BOOL CopyEntry(const FILENAME &source, const FILENAME &target, const FILENAME &root) {
  // The source must not be a link itself, and the target's path must not cross one.
  if (IsLink(source) || !StaysBelow(target, root)) {
    LOGIT("SETUP::QorCopy %s to %s refused: a link or outside %s\n", source.Ptr(), target.Ptr(), root.Ptr());
    return FALSE;
  }
  // A folder is only created here; its contents come as separate list entries.
  if (source.IsDirectory())
    return OSYS::CreateDirectoryPath(target);
  // The parent folders are made first, and an existing target file is replaced.
  OSYS::CreateDirectoryPath(target.GetDirectory());
  BOOL ok = source.Copy(target, TRUE);
  if (!ok)
    LOGIT("SETUP::QorCopy %s to %s failed, the source stays\n", source.Ptr(), target.Ptr());
  return ok;
}

// Copies the listed entries below from to the same places below to, each folder before its contents.
BOOL CopyList(const FILENAME &from, const FILENAME &to, const STRINGARRAY &list, const FILENAME &root) {
  // Each entry is a full path that begins with from. Its target swaps that prefix for to. For
  // example, with from "W:\work" (7 characters), "W:\work\Options\a.ini" goes to to +
  // "\Options\a.ini".
  STRING_SIZE_T fromlength = from.Length();
  BOOL ok = TRUE;
  for (int i = list.Count() - 1; i >= 0; i--) {
    const STRING &source = *list.Get(i);
    FILENAME target = FILENAME::Literal(to + source.Mid(fromlength));
    if (!CopyEntry(FILENAME::Literal(source), target, root))
      ok = FALSE;
  }
  return ok;
}

BOOL IsVersion5Skipped(const STRING &path) {
  // The last four characters are compared with ==, so "x.log" is skipped.
  STRING ending = path.Right(4);
  for (const char *skipped : VERSION5SKIPPED)
    if (ending == skipped)
      return TRUE;
  return FALSE;
}

void RewriteFile(const FILENAME &file, const FILENAME &root, const char *prefix, const STRING &folder) {
  STRING text;
  // A file outside root, a link or an unreadable file is left as it is. The result of the save is
  // not checked.
  if (!StaysBelow(file, root) || IsLink(file) || !text.Load(file.Ptr(), "r"))
    return;
  RewriteFolderPaths(text, prefix, folder, "%QORFILES%").Save(file.Ptr(), "w");
}

// Renames within its folder without replacing, only when neither name is a link's way out of root.
void RenameInside(const FILENAME &file, const char *newname, const FILENAME &root) {
  if (file.Exists() && StaysBelow(file, root))
    file.Rename(FILENAME(file.GetDirectory(), newname), FALSE);
}

// Versions 3 and 4 kept their settings in the program folder (or in the work folder of version 4).
void MigrateFromVersion34(const FILENAME &data, const STRING &oldfolder) {
  FILENAME old = FILENAME::Literal(oldfolder);
  FILENAME backup(data, VERSION34BACKUP);
  // Every sub-folder is first backed up and then copied into the data folder, so the backup still
  // holds the old contents after the rewrites below.
  for (const char *sub : {"Options", "Script", "SSH"})
    QorCopyTree(FILENAME(old, sub), FILENAME(backup, sub), data);
  for (const char *sub : {"Options", "Script", "SSH"})
    QorCopyTree(FILENAME(old, sub), FILENAME(data, sub), data);
  FILENAME options(data, "Options");
  // A Colortable.cfg that the tree copy above put in the data folder is renamed to ".old" only
  // after the copy under the new name succeeded.
  if (QorCopyFile(FILENAME(old, "Options", "Colortable.cfg"), FILENAME(options, "Colortable.qorini"), data))
    RenameInside(FILENAME(options, "Colortable.cfg"), "Colortable.cfg.old", data);
  FILENAME hosts(options, "QORHOSTS.INI");
  // When Options has no QORHOSTS.INI, the old folder's PHONEBK file becomes the hosts file
  // instead.
  if (!QorCopyFile(FILENAME(old, "Options", "QORHOSTS.INI"), hosts, data))
    QorCopyFile(FILENAME(old, "PHONEBK"), hosts, data);
  RewriteFile(FILENAME(options, "standard.cfg"), data, "Path=\"", oldfolder);
  RewriteFile(hosts, data, "script=\"", oldfolder);
}

// Version 5 kept a data folder of its own: everything but logs and caches is backed up and copied.
void MigrateFromVersion5(const FILENAME &data, const STRING &workpath) {
  // The work folder's files are listed recursively once, and the same filtered list feeds both the
  // backup and the copy.
  FILENAME work = FILENAME::Literal(WithoutTrailingSeparators(workpath));
  STRINGARRAY found;
  OSYS::ListFiles(work, "*", &found, TRUE);
  STRINGARRAY kept;
  for (int i = 0; i < found.Count(); i++)
    if (!IsVersion5Skipped(*found.Get(i)))
      kept.Add(*found.Get(i));
  CopyList(work, FILENAME(data, VERSION5BACKUP), kept, data);
  CopyList(work, data, kept, data);
  RenameInside(FILENAME(data, "options", "colortable.ini"), "ColorTable.qorini", data);
}

} // namespace

STRING RewriteFolderPaths(const STRING &text, const char *prefix, const STRING &folder, const char *replacement) {
  // For example, text 'Path="C:\QOR\Script"' with prefix 'Path="' and folder "C:\QOR\" searches
  // for 'Path="C:\QOR'. The character after the match is "\", so the result is
  // 'Path="%QORFILES%\Script"'. In 'Path="C:\QOR4"' the next character is '4', so the text is
  // kept.
  STRING from = STRING(prefix) + WithoutTrailingSeparators(folder);
  STRING to = STRING(prefix) + replacement;
  STRING result;
  STRING_SIZE_T done = 0;
  STRING_SIZE_T at = 0;
  while (!from.IsEmpty() && text.iFind(from.Ptr(), &at, done)) {
    STRING_SIZE_T end = at + from.Length();
    // A match that ends the text is not whole and stays as it is.
    BOOL whole = IsSeparatorAt(text, end) || (end < text.Length() && text.Ptr()[end] == '"');
    result.Append(text.Mid(done, at - done));
    result.Append(whole ? to : text.Mid(at, from.Length()));
    // The search goes on after each match, whether it was replaced or not, so a replacement is
    // never searched again.
    done = end;
  }
  result.Append(text.Mid(done));
  return result;
}

BOOL QorIsWithin(const STRING &path, const STRING &folder) {
  // The "\" added to both sides keeps "C:\QOR4" from counting as inside "C:\QOR". An empty folder
  // contains nothing.
  STRING inner = WithoutTrailingSeparators(path) + "\\";
  STRING outer = WithoutTrailingSeparators(folder) + "\\";
  return !WithoutTrailingSeparators(folder).IsEmpty() && inner.Left(outer.Length()) == outer;
}

BOOL QorCopyTree(const FILENAME &from, const FILENAME &to, const FILENAME &root) {
  if (!from.IsDirectory() || IsLink(from))
    return FALSE;
  STRINGARRAY list;
  OSYS::ListFiles(from, "*", &list, TRUE);
  // from goes last in the list, and CopyList walks the list backwards, so the target's top folder
  // is created before anything else.
  list.Add(from);
  return CopyList(from, to, list, root);
}

BOOL QorCopyFile(const FILENAME &from, const FILENAME &to, const FILENAME &root) {
  if (!from.IsFile())
    return FALSE;
  // An existing target that is a link or a folder is refused before any copy.
  if (to.Exists() && (IsLink(to) || to.IsDirectory()))
    return FALSE;
  return CopyEntry(from, to, root);
}

void QorMigrateSettings6(const FILENAME &datafolder, BOOL answer, const STRING &previousversion,
                         const STRING &storedhome, const STRING &storedwork) {
  STRING homepath = AsText(storedhome), workpath = AsText(storedwork);
  // Collation puts empty, "V3" and "V4" at or below "V4", so all three take the path for versions
  // 3 and 4. Only an exact "V5" takes the version 5 path.
  BOOL early = StringCollateNoCase(previousversion.Ptr(), "V4") <= 0;
  BOOL five = previousversion == "V5";
  const STRING &source = early ? homepath : workpath;
  // The move into the new folder is skipped when the new data folder lies inside the source, which
  // would make the copy reach into its own target.
  if (answer && (early || five) && !source.IsEmpty() && !QorIsWithin(datafolder, source)) {
    if (early)
      MigrateFromVersion34(datafolder, workpath.IsEmpty() ? homepath : workpath);
    else
      MigrateFromVersion5(datafolder, workpath);
  }
  QorSetScriptingOption();
}

void QorMigrateSettings5(const FILENAME &datafolder, BOOL answer, const STRING &storedhome) {
  STRING homepath = AsText(storedhome);
  if (answer && !homepath.IsEmpty()) {
    FILENAME home = FILENAME::Literal(WithoutTrailingSeparators(homepath));
    FILENAME options(home, "Options");
    FILENAME dataoptions(datafolder, "Options");
    // The backup lies in home itself and serves as its own root, so the copy is kept inside that
    // backup folder.
    QorCopyTree(options, FILENAME(home, "OptionsV4.bak"), FILENAME(home, "OptionsV4.bak"));
    QorCopyTree(options, dataoptions, datafolder);
    QorCopyTree(FILENAME(home, "Script"), FILENAME(datafolder, "Script"), datafolder);
    QorCopyFile(FILENAME(home, "Colortable.cfg"), FILENAME(dataoptions, "Colortable.ini"), datafolder);
    // When Options has no QORHOSTS.INI, the PHONEBK file in the home folder becomes the hosts
    // file.
    if (!QorCopyFile(FILENAME(options, "QORHOSTS.INI"), FILENAME(dataoptions, "QorHosts.ini"), datafolder))
      QorCopyFile(FILENAME(home, "PHONEBK"), FILENAME(dataoptions, "QORHOSTS.INI"), datafolder);
    RewriteFile(FILENAME(dataoptions, "standard.cfg"), datafolder, "Path=\"", homepath);
    RewriteFile(FILENAME(dataoptions, "qorhosts.ini"), datafolder, "script=\"", homepath);
  }
  QorSetScriptingOption();
}

void QorSetScriptingOption() {
  // REGISTRY_CREATE makes the key when it is missing, and 0UL writes a numeric 0.
  REGISTRY options(HKEY_CURRENT_USER, "Software\\Enterprise Alternatives\\REXX\\ExecOptions", nullptr,
                   REGISTRY_CREATE);
  options.Write("GlobalSCBs", 0UL);
}
