// Shortcuts of an install: shell links and internet shortcuts in the program group and on the desktop,
// made from the fields of "StartmenuOpts", with the names of what was made for the uninstall record.
#pragma once

#include "framework/text/strings.h"

class SHORTCUTS {
public:
  // groupdir: the program group folder; makegroup FALSE makes only desktop entries.
  SHORTCUTS(const STRING &groupdir, const STRING &installdir, BOOL makegroup);

  // One field "name;target;arguments;icon[:index]"; an entry that cannot be made is skipped.
  void Create(const STRING &field);

  // Names made, separated by "|", without leading or trailing "|".
  STRING GroupList() const;
  STRING DesktopList() const;

private:
  void CreateInternetShortcut(const STRING &name, const STRING &url);
  void CreateLink(const STRING &name, STRING target, const STRING &arguments, const STRING &icon);
  STRING IconPath(const STRING &iconfile) const;

  STRING GroupDir;
  STRING DesktopDir;
  STRING InstallDir;
  BOOL MakeGroup;
  STRING Group;
  STRING Desktop;
};

// The field's part (0 to 3) with blanks and tabs removed at the ends of the field; never null.
STRING ShortcutPart(const STRING &field, int part);
// A target that starts with "http://" or "https://".
BOOL IsWebAddress(const STRING &target);
