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

void FindVersion4(QORSTATE &state) {
  REGISTRY key(HKEY_CURRENT_USER, ORLIXKEY, "QOR4", REGISTRY_READ);
  if (!key.IsOpen())
    return;
  STRING home;
  if (!ReadValue(key, "HomePath", home)) {
    state.HomePath = "";
    return;
  }
  state.HomePath = home;
  if (ReadValue(key, "WorkPath", state.WorkPath))
    state.PreviousVersion = "V4";
}

// Version 3 kept its key under another maker's name, which ends in a blank.
void FindVersion3(QORSTATE &state) {
  REGISTRY key(HKEY_CURRENT_USER, "Software", "Kelmaro ", REGISTRY_READ);
  if (!key.IsOpen())
    return;
  STRING home;
  if (!ReadValue(key, "HomePath", home)) {
    state.HomePath = "";
    return;
  }
  state.HomePath = home;
  state.PreviousVersion = "V3";
}

// A missing value is "": later events compare and join without testing for null.
void NoneFound(STRING &text) {
  if (text.IsNull())
    text = "";
}

// The program folder from value of the product's key, "" when the key opens without it; FALSE when the key is missing.
BOOL ReadHomePath(const char *product, const char *value, STRING &home) {
  REGISTRY key(HKEY_CURRENT_USER, ORLIXKEY, product, REGISTRY_READ);
  if (!key.IsOpen())
    return FALSE;
  if (!ReadValue(key, value, home))
    home = "";
  return TRUE;
}

} // namespace

void QorFindEarlierV6(QORSTATE &state, int language) {
  state.HookLanguage = language;
  FindVersion5(state);
  if (state.HomePath.IsEmpty())
    FindVersion4(state);
  if (state.HomePath.IsEmpty())
    FindVersion3(state);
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
