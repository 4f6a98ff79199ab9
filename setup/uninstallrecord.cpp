// Opening, reading and writing the product's uninstall record.
#include "setup/uninstallrecord.h"

#include "framework/app/orlix.h"
#include "setup/installpaths.h"
#include "setup/setupstate.h"

namespace {

// A null STRING is written as an empty text, so a write never receives a null pointer.
const char *Text(const STRING &text) { return text.IsNull() ? "" : text.Ptr(); }

// The value of a key that "setup.cfg" holds; a null STRING when it holds none.
STRING CfgValue(const char *key) { return SetupCfg.Exists(key) ? SetupCfg.Get(key) : STRING(); }

} // namespace

// REGISTRY_CREATE means constructing a record creates the product's key when it is missing.
UNINSTALLRECORD::UNINSTALLRECORD(const char *productkey)
    : Key(HKEY_LOCAL_MACHINE, UNINSTALLRECORD_BASEKEY, productkey, REGISTRY_CREATE) {}

STRING UNINSTALLRECORD::Read(const char *value) {
  STRING text;
  // A failed read gives a null STRING, which a caller can tell apart from an empty value.
  if (!Key.Read(value, text))
    return STRING();
  return text;
}

BOOL UNINSTALLRECORD::Write(const char *value, const STRING &text) { return Key.Write(value, Text(text)); }

BOOL UNINSTALLRECORD::Delete(const char *value) { return Key.DeleteValue(value); }

STRING UninstallCommand(const STRING &installdir, const STRING &productkey) {
  // The program path and the key are each quoted, so a folder or key containing blanks stays one
  // argument for "-remove".
  return "\"" + FolderPrefix(installdir) + UNINSTALLRECORD_PROGRAM "\" -remove \"" + Text(productkey) + "\"";
}

BOOL UNINSTALLRECORD::WriteInstall(const STRING &productkey, const STRING &installdir, const INSTALLEDLISTS &lists) {
  STRING version = CfgValue("AppVersion");
  // StartmenuName is preferred as the display name; AppName is used when it is missing or empty.
  STRING displayname = CfgValue("StartmenuName");
  if (displayname.IsEmpty())
    displayname = CfgValue("AppName");
  struct {
    const char *Name;
    STRING Text;
  } values[] = {
      {UNINSTALLVALUE_DISPLAYNAME, displayname},
      {UNINSTALLVALUE_DISPLAYVERSION, version},
      {UNINSTALLVALUE_DISPLAYICON, FolderPrefix(installdir) + Text(CfgValue("UninstallIcon"))},
      {UNINSTALLVALUE_PUBLISHER, UNINSTALLRECORD_PUBLISHER},
      {UNINSTALLVALUE_URLINFOABOUT, UNINSTALLRECORD_URLINFOABOUT},
      {UNINSTALLVALUE_APPNAME, CfgValue("AppName")},
      {UNINSTALLVALUE_VERSION, version},
      {UNINSTALLVALUE_UNINSTALLSTRING, UninstallCommand(installdir, productkey)},
      {UNINSTALLVALUE_FILES, lists.Files},
      {UNINSTALLVALUE_PATH, installdir},
      {UNINSTALLVALUE_ROOTCLASSES, lists.Classes},
      {UNINSTALLVALUE_PROTECT, CfgValue("ProtectedFiles")},
  };
  // ok starts from IsOpen, so a key that failed to open makes the result FALSE while the writes
  // are still attempted.
  BOOL ok = IsOpen();
  // Write comes before "&& ok", so every value is written even after an earlier failure.
  for (const auto &value : values)
    ok = Write(value.Name, value.Text) && ok;
  // A repeat install leaves nothing behind that contradicts the new configuration.
  STRING firewall = CfgValue("AddToFirewall");
  STRING email = CfgValue("UninstallEmail");
  // A present AddToFirewall is written even when empty; an absent one deletes the old value, and
  // the result of Delete does not affect ok.
  if (!firewall.IsNull())
    ok = Write(UNINSTALLVALUE_FIREWALL, firewall) && ok;
  else
    Delete(UNINSTALLVALUE_FIREWALL);
  // The e-mail value is kept only when it contains ";"; otherwise any old value is removed.
  if (!email.IsNull() && email.Pos(";") >= 0)
    ok = Write(UNINSTALLVALUE_EMAIL, email) && ok;
  else
    Delete(UNINSTALLVALUE_EMAIL);
  LOGIT("UNINSTALLRECORD::WriteInstall %s ok= %d\n", Text(productkey), ok);
  return ok;
}
