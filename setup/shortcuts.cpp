// Shell links through IShellLinkA/IPersistFile and internet shortcuts through the shell's
// internet-shortcut object; names and targets from "setup.cfg" stay inside their folders.
#include "setup/shortcuts.h"

#include <windows.h>

#include <intshcut.h>
#include <objidl.h>
#include <shlobj.h>

#include "framework/app/orlix.h"
#include "framework/os/filename.h"
#include "framework/os/osysfile.h"
#include "framework/os/osys_win32.h"
#include "framework/os/owned.h"
#include "framework/text/paths.h"
#include "setup/installpaths.h"

namespace {

// Folder id passed to OSYS::GetSystemPath for DesktopDir.
const int DESKTOPFOLDER = 8;
// A target with this prefix is looked up along the search path; sizeof minus 1 is its length
// without the terminator, 7, so Mid(7) leaves the bare file name.
const char PATHPREFIX[] = "%PATH%\\";

// The path in UTF-16 through the system code page, as the shell stores it; FALSE when it does not fit.
BOOL WidePath(const STRING &path, WCHAR (&wide)[MAX_PATH]) {
  // Length -1 converts through the terminating zero; 0 means failure, which includes a path longer
  // than MAX_PATH wide characters.
  return MultiByteToWideChar(CP_ACP, 0, path.Ptr(), -1, wide, MAX_PATH) > 0;
}

// A program or library found along the system's search path, without loading it; empty when none.
STRING SearchModule(const STRING &name) {
  char found[MAX_PATH] = "";
  DWORD n = SearchPathA(nullptr, name.Ptr(), nullptr, sizeof(found), found, nullptr);
  // SearchPathA returns the length without the terminator, or the buffer size it would need when
  // found is too small, so n at or above sizeof(found) counts as not found.
  return n > 0 && n < sizeof(found) ? STRING(found) : STRING("");
}

STRING WithoutTrailingSeparators(STRING path) {
  // Removes trailing "\" and "/", so the later "%s\\%s" format puts exactly one separator between
  // folder and name.
  path.Strip('R', "\\/");
  return path;
}

void AppendName(STRING &list, const STRING &name) { list.Append(name).Append("|"); }

} // namespace

STRING ShortcutPart(const STRING &field, int part) {
  STRING trimmed(field);
  // Trimming applies to the whole field before splitting, so blanks next to an inner ";" stay in
  // the part.
  trimmed.Strip('B', " \t");
  return trimmed.Token(part, ";", TOKEN_NOTNULL);
}

BOOL IsWebAddress(const STRING &target) {
  // Only a prefix at position 0 counts; an address later in the text is not a web target.
  return target.iPos("http://") == 0 || target.iPos("https://") == 0;
}

// DesktopDir is resolved once here; Group and Desktop start empty and collect the names of the
// files saved.
SHORTCUTS::SHORTCUTS(const STRING &groupdir, const STRING &installdir, BOOL makegroup)
    : GroupDir(groupdir), DesktopDir(WithoutTrailingSeparators(OSYS::GetSystemPath(DESKTOPFOLDER))),
      InstallDir(installdir), MakeGroup(makegroup), Group(""), Desktop("") {}

void SHORTCUTS::Create(const STRING &field) {
  STRING name = ShortcutPart(field, 0), target = ShortcutPart(field, 1);
  if (name.IsEmpty() || target.IsEmpty())
    return;
  // A link name is a file below its folder, never a path out of it.
  if (!StaysInside(name)) {
    LOGIT("SHORTCUTS::Create refused name %s\n", name.Ptr());
    return;
  }
  // Web targets become ".URL" files in the group; all others become ".LNK" links using the
  // arguments and icon parts 2 and 3.
  if (IsWebAddress(target))
    CreateInternetShortcut(name, target);
  else
    CreateLink(name, target, ShortcutPart(field, 2), ShortcutPart(field, 3));
}

void SHORTCUTS::CreateInternetShortcut(const STRING &name, const STRING &url) {
  // Internet shortcuts go only into the group, so without one they are skipped.
  if (!MakeGroup)
    return;
  OWNEDCOM<IUniformResourceLocatorA> shortcut;
  HRESULT hres = CoCreateInstance(CLSID_InternetShortcut, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IUniformResourceLocatorA, reinterpret_cast<void **>(shortcut.Receive()));
  if (FAILED(hres)) {
    LOGIT("SHORTCUTS::CreateInternetShortcut no object hres= %08lx\n", static_cast<unsigned long>(hres));
    return;
  }
  shortcut.Get()->SetURL(url.Ptr(), IURL_SETURL_FL_GUESS_PROTOCOL);
  OWNEDCOM<IPersistFile> file;
  STRING path;
  path.Format("%s\\%s.URL", GroupDir.Ptr(), name.Ptr());
  WCHAR wide[MAX_PATH];
  // The path must leave room for its terminator in a MAX_PATH buffer before it is converted and
  // saved.
  if (path.Length() > MAX_PATH - 1 || !WidePath(path, wide) ||
      FAILED(shortcut.Get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(file.Receive()))))
    return;
  OSYS::CreateDirectoryPath(FILENAME::Literal(PATHS::FolderOf(path)));
  hres = file.Get()->Save(wide, TRUE);
  // Wine answers E_NOTIMPL here; the file is written all the same.
  file.Get()->SaveCompleted(wide);
  LOGIT("SHORTCUTS::CreateInternetShortcut %s hres= %08lx\n", path.Ptr(), static_cast<unsigned long>(hres));
  // Only saves that succeeded are listed, so the uninstall record names only files that were
  // written.
  if (SUCCEEDED(hres))
    AppendName(Group, name);
}

// Prefers the icon file in the install folder, then one on the search path; when neither exists
// the install-folder path is still returned.
STRING SHORTCUTS::IconPath(const STRING &iconfile) const {
  STRING path = PATHS::Join(InstallDir, iconfile);
  if (OSYS::IsFile(path.Ptr()))
    return path;
  STRING found = SearchModule(iconfile);
  return found.IsEmpty() ? path : found;
}

void SHORTCUTS::CreateLink(const STRING &name, STRING target, const STRING &arguments, const STRING &icon) {
  // The "#" marker is read before the strip below removes it.
  BOOL desktop = target[0] == '#';
  if (!desktop && target.iPos(PATHPREFIX) == 0) {
    STRING found = SearchModule(target.Mid(sizeof(PATHPREFIX) - 1));
    if (!found.IsEmpty())
      target = found;
  }
  // Removes leading "*" and "#" markers, e.g. "#app.exe" becomes "app.exe".
  target.Strip('L', "*#");
  // Without a group only desktop entries are made.
  if ((!desktop && !MakeGroup) || target.IsEmpty())
    return;
  // A relative target names something in the install folder.
  if (!PATHS::RootLength(target) && !StaysInside(target)) {
    LOGIT("SHORTCUTS::CreateLink refused target %s\n", target.Ptr());
    return;
  }
  OWNEDCOM<IShellLinkA> link;
  HRESULT hres = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void **>(link.Receive()));
  if (!ORLIX_ASSERT_TEXT(SUCCEEDED(hres), "SUCCEEDED(hres)", nullptr))
    return;
  link.Get()->SetPath(PATHS::Join(InstallDir, target).Ptr());
  link.Get()->SetArguments(arguments.Ptr());
  link.Get()->SetWorkingDirectory(InstallDir.Ptr());
  if (!icon.IsEmpty())
    link.Get()->SetIconLocation(IconPath(icon.Token(0, ":", TOKEN_NOTNULL)).Ptr(), icon.Token(1, ":", TOKEN_NOTNULL).ToInt());
  OWNEDCOM<IPersistFile> file;
  hres = link.Get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(file.Receive()));
  if (!ORLIX_ASSERT_TEXT(SUCCEEDED(hres), "SUCCEEDED(hres)", "Programgroup entry or desktop icon"))
    return;
  STRING path;
  path.Format("%s\\%s.LNK", (desktop ? DesktopDir : GroupDir).Ptr(), name.Ptr());
  FILENAME folder = FILENAME::Literal(PATHS::FolderOf(path));
  if (!folder.IsDirectory())
    OSYS::CreateDirectoryPath(folder);
  WCHAR wide[MAX_PATH];
  // A path that cannot be converted yields E_INVALIDARG, so it is logged and not listed.
  hres = WidePath(path, wide) ? file.Get()->Save(wide, TRUE) : E_INVALIDARG;
  LOGIT("SHORTCUTS::CreateLink %s hres= %08lx\n", path.Ptr(), static_cast<unsigned long>(hres));
  if (SUCCEEDED(hres))
    AppendName(desktop ? Desktop : Group, name);
}

STRING SHORTCUTS::GroupList() const {
  STRING list(Group);
  // AppendName leaves a "|" after each name; stripping turns "a|b|" into "a|b".
  list.Strip('B', "|");
  return list;
}

STRING SHORTCUTS::DesktopList() const {
  STRING list(Desktop);
  list.Strip('B', "|");
  return list;
}
