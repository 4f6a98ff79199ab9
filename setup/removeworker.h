// The removal worker of the uninstall: stops and unregisters the product's service, deletes what the
// uninstall record lists (files, program group, desktop shortcuts, file types, firewall exceptions), with
// the wider scope also the install folder's tree, the product's data folder and its vendor keys, then the
// record and the autostart entry; tells the hooks and reports to the removal page through window messages.
#pragma once

#include <windows.h>

#include "framework/text/strings.h"

// The windows the worker reports to; it changes them only through messages.
struct REMOVEWINDOWS {
  HWND Wizard;
  HWND Progress;
  HWND Page;
};

// The lists of the product's uninstall record that drive the removal; each empty when its value is
// missing or empty.
struct REMOVELISTS {
  STRING Files;
  STRING Startmenu;
  STRING StartmenuFiles;
  STRING DesktopFiles;
  STRING Protect;
  STRING RootClasses;
  STRING Firewall;

  void Read(const STRING &productkey);
};

class REMOVEWORKER {
public:
  explicit REMOVEWORKER(const REMOVEWINDOWS &windows) : Windows(windows) {}
  // The whole work, from the first hook event to the page's end.
  void Run();

private:
  BOOL WiderScope() const;
  void SendStartEvents();
  void SendEndEvents();
  void StopService();
  void RemoveFiles();
  void RemoveEmptyFolders(int count);
  BOOL IsProtected(const STRING &field) const;
  void RemoveGroup();
  void RemoveDesktopShortcuts();
  void RemoveUserData();
  void RemoveFirewallExceptions();
  void RemoveRecord();
  void ShowProgressToEnd();
  void ShowEnd();

  REMOVEWINDOWS Windows;
  REMOVELISTS Lists;
};

// The worker thread's entry; argument points at the page's REMOVEWINDOWS.
unsigned __stdcall RemoveWorkerThread(void *argument);

// The vendor whose keys and data folders hold a product's settings: "Tundo" for the product keys that
// begin with "Parvolance" in any letter case, else "OrLix".
STRING VendorName(const STRING &productkey);
