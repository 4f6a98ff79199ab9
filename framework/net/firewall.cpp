// FIREWALL: the authorised applications of the Windows Firewall through the firewall's COM objects.
#include "framework/net/firewall.h"

#include <netfw.h>

#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "framework/text/unicode.h"

namespace {

// The class identifiers that CoCreateInstance gets: one for the firewall manager in Connect and
// one for a new authorized-application entry in AddToList.
const CLSID FIREWALLMANAGER = {0x304CE942, 0x6E39, 0x40D8, {0x94, 0x3A, 0xB9, 0x13, 0xC4, 0x0C, 0x9C, 0xD4}};
const CLSID AUTHORIZEDAPPLICATION = {0xEC9846B3, 0x2762, 0x4A6B, {0xA2, 0x14, 0x6A, 0xCB, 0x60, 0x34, 0x62, 0xD2}};

// These traits describe a BSTR to OWNED: nullptr is the empty value and SysFreeString releases it.
struct SYSSTRINGTRAITS {
  typedef BSTR TYPE;
  static TYPE Empty() { return nullptr; }
  static bool IsValid(TYPE value) { return value != nullptr; }
  static void Close(TYPE value) { SysFreeString(value); }
};
typedef OWNED<SYSSTRINGTRAITS> OWNEDSYSSTRING;

// Program paths reach the firewall as the shell sees them: in the system's code page. An empty or
// missing text gives no string, which the callers report as a failed allocation.
BSTR SystemString(const char *text) {
  if (!text || !*text)
    return nullptr;
  // The temporary WSTRING lives until the end of the full expression, so its pointer is still
  // valid while SysAllocString copies it.
  return SysAllocString(WSTRING(text, -1, UNICODE_CPSYSTEM).Ptr());
}

// Used only for the trace lines, so that a NULL appname can be logged.
const char *Text(const char *text) { return StringCheckNull(text, "FIREWALL"); }

} // namespace

// boolUpAndRunning stays 0 unless Connect reaches a valid profile, and every public method checks
// it first. Below version 3 no connection is tried at all.
FIREWALL::FIREWALL() : boolUpAndRunning(0) {
  LOGIT("FIREWALL::Constructor()\n");
  if (OSYS::GetWindowsVersion() < 3)
    LOGIT("FIREWALL::Constructor() WinOS < WinXP detected, constructor aborted\n");
  else
    Connect();
  LOGIT("FIREWALL::~Constructor()\n");
}

void FIREWALL::Connect() {
  // COM is initialised on the constructing thread before the first CoCreateInstance.
  CoInitialize(nullptr);
  OWNEDCOM<INetFwMgr> manager;
  HRESULT hr = CoCreateInstance(FIREWALLMANAGER, nullptr, CLSCTX_INPROC_SERVER, __uuidof(INetFwMgr),
                                reinterpret_cast<void **>(manager.Receive()));
  if (FAILED(hr)) {
    LOGIT("FIREWALL::Constructor() CoCreateInstance failed: 0x%08lx\n", hr);
    return;
  }
  OWNEDCOM<INetFwPolicy> policy;
  // Only profile outlives Connect; manager and policy are locals of this call.
  hr = manager.Get()->get_LocalPolicy(policy.Receive());
  if (FAILED(hr)) {
    LOGIT("FIREWALL::Constructor() get_LocalPolicy failed: 0x%08lx\n", hr);
    return;
  }
  hr = policy.Get()->get_CurrentProfile(profile.Receive());
  if (FAILED(hr)) {
    LOGIT("FIREWALL::Constructor() get_CurrentProfile failed: 0x%08lx\n", hr);
    // A failed get_CurrentProfile leaves no partial profile behind, and boolUpAndRunning stays 0.
    profile.Reset();
    return;
  }
  boolUpAndRunning = profile.IsValid() ? 1 : 0;
}

FIREWALL::~FIREWALL() {
  LOGIT("FIREWALL::Destructor()\n");
  // The profile is released explicitly, before the closing trace line.
  profile.Reset();
  LOGIT("FIREWALL::~Destructor()\n");
}

// Only the enabled flag is passed on, so an entry that is listed but disabled reads as FALSE, and
// so does one that is not listed, with S_OK. When not connected the result is S_FALSE and *enabled
// is left untouched.
HRESULT FIREWALL::IsAppEnabled(const char *appname, BOOL *enabled) {
  ORLIX_ASSERT_TEXT(boolUpAndRunning, "this->boolUpAndRunning", nullptr);
  ORLIX_ASSERT_TEXT(appname, "appname", nullptr);
  if (!boolUpAndRunning)
    return S_FALSE;
  BOOL listed = FALSE, found = FALSE;
  HRESULT hr = FindApplication(appname, &listed, &found);
  if (enabled)
    *enabled = found;
  return hr;
}

// This needs a valid profile, which callers ensure through boolUpAndRunning. Both outputs are
// reset first, so every return leaves them defined.
HRESULT FIREWALL::FindApplication(const char *appname, BOOL *listed, BOOL *enabled) {
  LOGIT("FIREWALL::IsAppEnabled() appname=%s\n", Text(appname));
  *listed = *enabled = FALSE;
  OWNEDCOM<INetFwAuthorizedApplications> applications;
  HRESULT hr = profile.Get()->get_AuthorizedApplications(applications.Receive());
  if (FAILED(hr)) {
    LOGIT("FIREWALL::IsAppEnabled() get_AuthorizedApplications failed: 0x%08lx\n", hr);
    return hr;
  }
  OWNEDSYSSTRING name(SystemString(appname));
  if (!name.IsValid()) {
    LOGIT("FIREWALL::IsAppEnabled() SysAllocString failed: 0x%08lx\n", E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  OWNEDCOM<INetFwAuthorizedApplication> application;
  // Any failure of Item counts as "not listed" and turns into S_OK, not only a name that is
  // absent.
  if (FAILED(applications.Get()->Item(name.Get(), application.Receive()))) {
    LOGIT("FIREWALL::IsAppEnabled() Application is not in exception list\n");
    hr = S_OK;
  } else {
    LOGIT("FIREWALL::IsAppEnabled() Application is in exception list\n");
    *listed = TRUE;
    VARIANT_BOOL on = VARIANT_FALSE;
    hr = application.Get()->get_Enabled(&on);
    if (FAILED(hr))
      LOGIT("FIREWALL::IsAppEnabled() get_Enabled failed: 0x%08lx\n", hr);
    else if (on != VARIANT_FALSE) {
      LOGIT("FIREWALL::IsAppEnabled() Application is enabled\n");
      *enabled = TRUE;
    } else
      LOGIT("FIREWALL::IsAppEnabled() Application is disabled\n");
  }
  LOGIT("FIREWALL::~IsAppEnabled(), isenabled=%d\n", *enabled);
  return hr;
}

// The result is TRUE when the entry is already there and enabled, or when it has been added.
// Because the test is hr == S_OK, other success codes give FALSE.
BOOL FIREWALL::AddApplication(const char *appname, const char *friendlyname) {
  LOGIT("FIREWALL::AddApplication() appname=%s\n", Text(appname));
  ORLIX_ASSERT_TEXT(boolUpAndRunning, "this->boolUpAndRunning", nullptr);
  ORLIX_ASSERT_TEXT(appname, "appname", nullptr);
  ORLIX_ASSERT_TEXT(friendlyname, "friendlyname", nullptr);
  if (!boolUpAndRunning || !appname || !friendlyname)
    return FALSE;
  BOOL listed = FALSE, enabled = FALSE;
  HRESULT hr = FindApplication(appname, &listed, &enabled);
  if (FAILED(hr))
    LOGIT("FIREWALL::AddApplication() failed: 0x%08lx\n", hr);
  else if (enabled)
    LOGIT("FIREWALL::AddApplication() Application is already added\n");
  else
    hr = AddToList(appname, friendlyname);
  LOGIT("FIREWALL::~AddApplication()\n");
  return hr == S_OK;
}

// The new entry gets the program path as its image and friendlyname as its name before it joins
// the list.
HRESULT FIREWALL::AddToList(const char *appname, const char *friendlyname) {
  OWNEDCOM<INetFwAuthorizedApplications> applications;
  HRESULT hr = profile.Get()->get_AuthorizedApplications(applications.Receive());
  if (FAILED(hr)) {
    LOGIT("FIREWALL::AddApplication() get_AuthorizedApplications failed: 0x%08lx\n", hr);
    return hr;
  }
  OWNEDCOM<INetFwAuthorizedApplication> application;
  hr = CoCreateInstance(AUTHORIZEDAPPLICATION, nullptr, CLSCTX_INPROC_SERVER, __uuidof(INetFwAuthorizedApplication),
                        reinterpret_cast<void **>(application.Receive()));
  if (FAILED(hr)) {
    LOGIT("FIREWALL::AddApplication() CoCreateInstance failed: 0x%08lx\n", hr);
    return hr;
  }
  OWNEDSYSSTRING image(SystemString(appname));
  // Both strings are made before the check, so an empty friendlyname also ends in E_OUTOFMEMORY.
  OWNEDSYSSTRING name(SystemString(friendlyname));
  if (!image.IsValid() || !name.IsValid()) {
    LOGIT("FIREWALL::AddApplication() SysAllocString failed: 0x%08lx\n", E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  hr = application.Get()->put_ProcessImageFileName(image.Get());
  if (FAILED(hr)) {
    LOGIT("FIREWALL::AddApplication() put_ProcessImageFileName failed: 0x%08lx\n", hr);
    return hr;
  }
  hr = application.Get()->put_Name(name.Get());
  if (FAILED(hr)) {
    LOGIT("FIREWALL::AddApplication() put_Name failed: 0x%08lx\n", hr);
    return hr;
  }
  hr = applications.Get()->Add(application.Get());
  if (FAILED(hr))
    LOGIT("FIREWALL::AddApplication() Add failed: 0x%08lx\n", hr);
  else
    LOGIT("FIREWALL::AddApplication() Application %s is now added to the firewall\n", appname);
  return hr;
}

// A program that is not listed leaves hr at S_OK from FindApplication, so it counts as removed and
// returns TRUE.
BOOL FIREWALL::RemoveApplication(const char *appname) {
  LOGIT("FIREWALL::RemoveApplication() appname=%s\n", Text(appname));
  ORLIX_ASSERT_TEXT(boolUpAndRunning, "this->boolUpAndRunning", nullptr);
  ORLIX_ASSERT_TEXT(appname, "appname", nullptr);
  if (!boolUpAndRunning || !appname)
    return FALSE;
  BOOL listed = FALSE, enabled = FALSE;
  HRESULT hr = FindApplication(appname, &listed, &enabled);
  if (FAILED(hr))
    LOGIT("FIREWALL::RemoveApplication() failed: 0x%08lx\n", hr);
  else if (listed)
    // A disabled entry goes too: the program that put it there is being removed.
    hr = RemoveFromList(appname);
  else
    LOGIT("FIREWALL::AddApplication() Application not found and therefor not removed\n");
  LOGIT("FIREWALL::~RemoveApplication()\n");
  return hr == S_OK;
}

HRESULT FIREWALL::RemoveFromList(const char *appname) {
  OWNEDCOM<INetFwAuthorizedApplications> applications;
  HRESULT hr = profile.Get()->get_AuthorizedApplications(applications.Receive());
  if (FAILED(hr)) {
    LOGIT("FIREWALL::RemoveApplication() get_AuthorizedApplications failed: 0x%08lx\n", hr);
    return hr;
  }
  OWNEDSYSSTRING name(SystemString(appname));
  if (!name.IsValid()) {
    LOGIT("FIREWALL::RemoveApplication() SysAllocString failed: 0x%08lx\n", E_OUTOFMEMORY);
    return E_OUTOFMEMORY;
  }
  // The entry is removed by its image path alone; the friendly name plays no part.
  hr = applications.Get()->Remove(name.Get());
  if (FAILED(hr))
    LOGIT("FIREWALL::RemoveApplication() Remove failed: 0x%08lx\n", hr);
  else
    LOGIT("FIREWALL::AddApplication() Application %s is now removed in the firewall\n", appname);
  return hr;
}
