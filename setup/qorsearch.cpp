// Event 1 of the QOR hooks: where an earlier version of the product keeps its program and its data.
#include <windows.h>

#include "framework/app/orlix.h"
#include "framework/os/registry.h"
#include "setup/qorhooks.h"

namespace {

const char ORLIXKEY[] = "Software\\OrLix";

// The value name of key into text; FALSE when the key or the value is missing.
BOOL ReadValue(REGISTRY &key, const char *name, STRING &text) {
  STRING value;
  if (!key.IsOpen() || !key.Read(name, value))
    return FALSE;
  text = value;
  return TRUE;
}

// Version 5 counts only with both its program and its data folder.
void FindVersion5(QORSTATE &state) {
  REGISTRY key(HKEY_CURRENT_USER, ORLIXKEY, "QOR5", REGISTRY_READ);
  if (!key.IsOpen())
    return;
  STRING home, work;
  if (!ReadValue(key, "%QOR%", home) || home.IsEmpty() || !ReadValue(key, "%QORFILES%", work)) {
    state.HomePath = "";
    return;
  }
  state.HomePath = home;
  state.WorkPath = work;
  state.PreviousVersion = "V5";
}

// Versions 4 and 3 name their program folder "HomePath"; version 4 counts only with its "WorkPath" too.
void FindOlder(QORSTATE &state, const char *basekey, const char *product, const char *workvalue,
               const char *version) {
  REGISTRY key(HKEY_CURRENT_USER, basekey, product, REGISTRY_READ);
  if (!key.IsOpen())
    return;
  STRING home;
  if (!ReadValue(key, "HomePath", home)) {
    state.HomePath = "";
    return;
  }
  state.HomePath = home;
  if (!workvalue || ReadValue(key, workvalue, state.WorkPath))
    state.PreviousVersion = version;
}

// A missing value is "": later events compare and join without testing for null.
void NoneFound(STRING &text) {
  if (text.IsNull())
    text = "";
}

// The program folder from a value of the product's key, "" when the key opens without it.
void ReadHomePath(const char *product, const char *value, STRING &home) {
  REGISTRY key(HKEY_CURRENT_USER, ORLIXKEY, product, REGISTRY_READ);
  if (key.IsOpen() && !ReadValue(key, value, home))
    home = "";
}

} // namespace

void QorFindEarlierV6(QORSTATE &state, int language) {
  state.HookLanguage = language;
  FindVersion5(state);
  if (state.HomePath.IsEmpty())
    FindOlder(state, ORLIXKEY, "QOR4", "WorkPath", "V4");
  // Version 3 kept its key under another maker's name, which ends in a blank.
  if (state.HomePath.IsEmpty())
    FindOlder(state, "Software", "Kelmaro ", nullptr, "V3");
  NoneFound(state.HomePath);
  NoneFound(state.WorkPath);
  NoneFound(state.PreviousVersion);
  LOGIT("SETUP::QorFindEarlier V6 HomePath=%s WorkPath=%s PreviousVersion=%s\n", state.HomePath.Ptr(),
        state.WorkPath.Ptr(), state.PreviousVersion.Ptr());
}

// Version 4 wins over a version 5 installed before.
void QorFindEarlierV5(QORSTATE &state, int language) {
  state.HookLanguage = language;
  ReadHomePath("QOR4", "HomePath", state.HomePath);
  if (state.HomePath.IsEmpty())
    ReadHomePath("QOR5", "%QOR%", state.HomePath);
  NoneFound(state.HomePath);
  LOGIT("SETUP::QorFindEarlier V5 HomePath=%s\n", state.HomePath.Ptr());
}

void QorFindEarlierV4(QOR4STATE &state) {
  ReadHomePath("QOR4", "HomePath", state.HomePath);
  NoneFound(state.HomePath);
  LOGIT("SETUP::QorFindEarlier V4 HomePath=%s\n", state.HomePath.Ptr());
}
