// The QOR hooks' data-folder page: where the product keeps the user's sessions and settings.
#include <windows.h>

#include "framework/os/filename.h"
#include "framework/os/osys_win32.h"
#include "framework/text/paths.h"
#include "framework/ui/wincontrols_win32.h"
#include "lang/resource_ids.h"
#include "setup/qoradmin.h"
#include "setup/qorhooks.h"
#include "setup/qorproduct.h"
#include "setup/setupcfg.h"

namespace {

// The longest custom folder name the entry field accepts.
const int CUSTOMFOLDER_MAXLENGTH = 64;
const int RADIOS[] = {IDC_QOR_TYPE1, IDC_QOR_TYPE2, IDC_QOR_TYPE3, IDC_QOR_TYPE4, IDC_QOR_TYPE5};

// type must be 1 to 5; any other value reads outside RADIOS.
int Radio(int type) { return RADIOS[type - 1]; }

// Each version orders the kinds of folder differently on the same page: the captions follow the version.
void PreparePage(const QORVARIANT &variant, HWND page) {
  int language = variant.State->HookLanguage;
  for (int type = 1; type <= 5; type++) {
    // "$(PATH)" in a caption becomes the version's profile-folder name in the hook's language.
    STRING caption = OSYS::GetStringFromResource(variant.FolderCaptions[type - 1]);
    caption.Replace("$(PATH)", QorProfileFolderName(variant.Version, language).Ptr(), TRUE);
    CONTROL radio(page, Radio(type));
    // Only the sub-folder type's radio shows the full path, as "caption (install
    // folder\sub-folder)". The other radios get the caption alone.
    if (type == variant.SubFolderType)
      radio.SetPathCaption(caption + " (", PATHS::Join(InstallDir, QorSubfolderName(language)), STRING(")"));
    else
      radio.SetText(caption.Ptr());
  }
  // The all-users folder can be chosen only when an all-users program group was selected.
  CONTROL(page, Radio(variant.CommonType)).Enable(CommonProgramGroup.ToInt() != 0);
}

void AddItems(const QORVARIANT &variant, DATADIALOG *page, STRING *type, STRING *custom, STRING *browse) {
  // All five radios write to the same type string, each its own number, so the string holds the
  // selected type.
  for (int i = 1; i <= 5; i++)
    page->AddItem(new RADIOITEM(Radio(i), type, i));
  page->AddItem(new ENTRYITEM(IDC_QOR_CUSTOMFOLDER, custom, CUSTOMFOLDER_MAXLENGTH));
  page->AddItem(new PUSHITEM(IDC_QOR_BROWSE, browse, PushBrowseForFolder, nullptr, IDC_QOR_CUSTOMFOLDER));
  // The custom entry field and its browse button depend on the custom type's radio.
  for (int id : {IDC_QOR_CUSTOMFOLDER, IDC_QOR_BROWSE})
    page->AddDisableItem(nullptr, id, nullptr, Radio(variant.CustomType), DEPEND_CLEAR, "");
  // Systems from Windows 2000 on keep programs and data apart.
  if (OSYS::GetWindowsVersion() >= 5)
    page->AddDisableItem(nullptr, Radio(variant.OldSystemsType), nullptr, 0, DEPEND_ALWAYS, "");
}

int RunConfigured(STRING &type, STRING &custom, SETUPDIALOGBOX *wizard) {
  // Values in "setup.cfg" replace the page's defaults before the page runs. The configured type
  // goes through ToInt before it is stored back as text.
  const STRING &configuredtype = SetupCfg.Get("InstallQorDataFolderType");
  if (!configuredtype.IsEmpty())
    type = STRING(configuredtype.ToInt());
  const STRING &configuredfolder = SetupCfg.Get("InstallQorCustomDirectory");
  if (!configuredfolder.IsEmpty())
    custom = configuredfolder;
  // When "InstallSkipQorDataFolder" is set, the page is never shown, and the preset values are
  // committed as if Next had been clicked.
  return CfgNumber(SetupCfg, "InstallSkipQorDataFolder") ? SETUPDIALOG_NEXT : wizard->RunPage();
}

// Joins the page's two answers with what the hook state already knows about the earlier
// installation.
QORDATACHOICE Choice(const QORVARIANT &variant, const STRING &type, const STRING &custom) {
  const QORSTATE &state = *variant.State;
  QORDATACHOICE choice;
  choice.Version = variant.Version;
  choice.FolderType = type.ToInt();
  choice.CustomFolder = custom;
  choice.Language = state.HookLanguage;
  choice.UsageType = state.UsageType;
  choice.Subsystems1 = state.Subsystems1;
  choice.Subsystems2 = state.Subsystems2;
  choice.HomePath = state.HomePath;
  choice.WorkPath = state.WorkPath;
  choice.PreviousVersion = state.PreviousVersion;
  return choice;
}

int DataFolderPage(const QORVARIANT &variant, SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  QORSTATE &state = *variant.State;
  // Type 1 is the profile folder in both versions' tables.
  STRING type("1");
  STRING custom = FILENAME("%USERPROFILE%");
  STRING browse("");
  // The page is skipped when another install type was chosen, an existing installation was found,
  // or the install folder already holds "admin.ini". In each case the configuration is kept and
  // only the short form is written, and only when the file is missing.
  if (InstallTypeChoice.ToInt() != 0 || state.ExistingInstall || FILENAME(InstallDir, STRING("admin.ini")).Exists()) {
    QorKeepConfiguration(variant.Version);
    return SETUPDIALOG_SKIP;
  }
  PreparePage(variant, page->Hwnd());
  AddItems(variant, page, &type, &custom, &browse);
  int result = variant.ReadsConfiguration ? RunConfigured(type, custom, wizard) : wizard->RunPage();
  // Only Next commits the choice: after Back the user comes here again and may choose otherwise.
  if (result == SETUPDIALOG_NEXT)
    QorApplyDataFolder(Choice(variant, type, custom), wizard->Hwnd());
  return result;
}

} // namespace

int Qor6DataFolderPage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  return DataFolderPage(Qor6Variant, wizard, page);
}

int Qor5DataFolderPage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  return DataFolderPage(Qor5Variant, wizard, page);
}
