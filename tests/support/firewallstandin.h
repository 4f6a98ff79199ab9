// The firewall stand-in of tools/firewall in place of the system's firewall objects, for tests of
// firewall exceptions, and what it was asked to do.
#pragma once

#include <string>
#include <vector>

#include "tests/support/testsupport.h"

namespace TESTSUPPORT {

struct FIREWALLENTRY {
  bool Enabled;
  // Program path and friendly name in UTF-8.
  std::string Path;
  std::string Name;
  bool operator==(const FIREWALLENTRY &other) const {
    return Enabled == other.Enabled && Path == other.Path && Name == other.Name;
  }
};

// Registers the stand-in as the firewall manager and authorised-application classes of the prefix for
// the object's lifetime, with an empty list in a fresh folder (ORLIX_FIREWALL_DIR of this process and
// the programs it starts), and puts the registration found before back afterwards. Tests that use it
// take turns (resource lock "firewall").
class FIREWALLSTANDIN {
public:
  FIREWALLSTANDIN();
  ~FIREWALLSTANDIN();
  FIREWALLSTANDIN(const FIREWALLSTANDIN &) = delete;
  FIREWALLSTANDIN &operator=(const FIREWALLSTANDIN &) = delete;

  std::vector<FIREWALLENTRY> List() const;
  void SetList(const std::vector<FIREWALLENTRY> &list);
  // Every call in order: the method name, a blank and its argument, such as "Item C:\app.exe" or
  // "Add C:\app.exe|App|enabled".
  std::vector<std::string> Calls() const;
  // Methods (separated by ",") that answer E_ACCESSDENIED from now on; "" for none.
  void FailCalls(const char *methods);

private:
  struct SAVEDVALUE {
    std::wstring Key;
    std::wstring Name;
    bool Existed;
    std::wstring Value;
  };
  void Register(const wchar_t *clsid, const std::wstring &library);

  TEMPFOLDER Folder;
  std::vector<SAVEDVALUE> Saved;
};

} // namespace TESTSUPPORT
