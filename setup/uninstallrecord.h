// The uninstall record: the product's key in the system's list of installed programs, its values and
// their formats. Writers (the copy engine, the registration step) and readers (welcome page, uninstaller,
// feedback page, product hooks) take the names from here.
#pragma once

#include "framework/os/registry.h"
#include "framework/text/strings.h"

// Below HKEY_LOCAL_MACHINE; the product key ("IniKey") follows.
#define UNINSTALLRECORD_BASEKEY "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"

// The maker's fixed texts.
#define UNINSTALLRECORD_PUBLISHER "OrLix"
#define UNINSTALLRECORD_URLINFOABOUT "https://orlix.example/"

// The values, all REG_SZ. Lists are fields separated by "|"; archive paths are relative to the install
// folder with "/" between folder names.
#define UNINSTALLVALUE_DISPLAYNAME "DisplayName"
#define UNINSTALLVALUE_DISPLAYVERSION "DisplayVersion"
#define UNINSTALLVALUE_DISPLAYICON "DisplayIcon"
#define UNINSTALLVALUE_PUBLISHER "Publisher"
#define UNINSTALLVALUE_URLINFOABOUT "URLInfoAbout"
#define UNINSTALLVALUE_APPNAME "AppName"
#define UNINSTALLVALUE_VERSION "Version"
#define UNINSTALLVALUE_UNINSTALLSTRING "UninstallString"
#define UNINSTALLVALUE_FILES "UninstallFiles"
#define UNINSTALLVALUE_PATH "UninstallPath"
#define UNINSTALLVALUE_ROOTCLASSES "UninstallRootClasses"
#define UNINSTALLVALUE_PROTECT "UninstallProtect"
#define UNINSTALLVALUE_FIREWALL "UninstallFirewall"
#define UNINSTALLVALUE_EMAIL "UninstallEmail"
#define UNINSTALLVALUE_STARTMENU "UninstallStartmenu"
#define UNINSTALLVALUE_STARTMENUFILES "UninstallStartmenuFiles"
#define UNINSTALLVALUE_DESKTOPFILES "UninstallDesktopFiles"

// The program the system starts to uninstall, always this name in the install folder.
#define UNINSTALLRECORD_PROGRAM "Setup.exe"

// What the copy engine found out while it installed, for the record.
struct INSTALLEDLISTS {
  STRING Files;   // archive members in listing order, folder entries included
  STRING Classes; // extension and class name in pairs, without a trailing "|"
};

// One product's record, opened (and created when missing) in full access.
class UNINSTALLRECORD {
public:
  explicit UNINSTALLRECORD(const char *productkey);
  UNINSTALLRECORD(const UNINSTALLRECORD &) = delete;
  UNINSTALLRECORD &operator=(const UNINSTALLRECORD &) = delete;

  BOOL IsOpen() const { return Key.IsOpen(); }
  // A null STRING when the value is missing.
  STRING Read(const char *value);
  // A null text is written as an empty value.
  BOOL Write(const char *value, const STRING &text);
  BOOL Delete(const char *value);

  // The copy engine's values, in their order, from "setup.cfg" (cfg), the install folder and the lists;
  // the conditional ones are removed when the configuration has none.
  BOOL WriteInstall(const STRING &productkey, const STRING &installdir, const INSTALLEDLISTS &lists);

private:
  REGISTRY Key;
};

// "\"<folder>\Setup.exe\" -remove \"<key>\"".
STRING UninstallCommand(const STRING &installdir, const STRING &productkey);
