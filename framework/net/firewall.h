// FIREWALL: programs on the list of authorised applications of the Windows Firewall, so that an
// installed program may accept connections without a prompt.
#pragma once

#include "framework/os/owned.h"

struct INetFwProfile;

// Lives for one install or uninstall step on the thread that uses it: construct, check
// boolUpAndRunning, add or remove programs, destroy. Reports nothing to the user; every step and
// failure goes to the trace. Program and friendly names are 8-bit texts of the system's code page.
class FIREWALL {
public:
  // Initialises COM for the calling thread (it stays initialised) and obtains the current profile;
  // boolUpAndRunning tells whether that worked.
  FIREWALL();
  ~FIREWALL();
  FIREWALL(const FIREWALL &) = delete;
  FIREWALL &operator=(const FIREWALL &) = delete;

  // The system's status; enabled is 1 when appname (a full program path) is listed and enabled, else
  // 0. When not up and running, 1 (S_FALSE) is returned and enabled is not touched.
  HRESULT IsAppEnabled(const char *appname, BOOL *enabled);
  // TRUE when appname is listed and enabled afterwards under friendlyname (a program listed but
  // disabled is added anew, which enables it).
  BOOL AddApplication(const char *appname, const char *friendlyname);
  // TRUE when appname is no longer listed, also when it never was; FALSE on a failure or when not up
  // and running.
  BOOL RemoveApplication(const char *appname);

  int boolUpAndRunning;

private:
  void Connect();
  HRESULT FindApplication(const char *appname, BOOL *listed, BOOL *enabled);
  HRESULT AddToList(const char *appname, const char *friendlyname);
  HRESULT RemoveFromList(const char *appname);

  OWNEDCOM<INetFwProfile> profile;
};
