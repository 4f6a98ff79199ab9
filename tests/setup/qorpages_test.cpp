// The QOR hooks before and around the pages, against Wine's registry and files: the earlier installation
// each generation finds, the steps versions 5 and 6 insert, and version 4's settings question and its copies
// after the copy step.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/os/osys_win32.h"
#include "framework/os/registry.h"
#include "lang/resource_ids.h"
#include "setup/installsteps.h"
#include "setup/producthooks.h"
#include "setup/qorstate.h"
#include "tests/support/casename.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

using TESTSUPPORT::FileExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::TEMPFOLDER;
using TESTSUPPORT::WriteFile;

namespace {

// Parent key of the QOR5 and QOR4 settings keys; version 3's key sits directly under Software.
const char ORLIX[] = "Software\\OrLix";
// Version 3's key name ends in a blank.
const char KELMARO[] = "Software\\Kelmaro ";
// The same scripting option the version 4 tests expect set to 0.
const char SCRIPTING[] = "Software\\Enterprise Alternatives\\REXX\\ExecOptions";

// The earlier versions' keys a test plants; none of them is left behind.
class EARLIERKEYS {
public:
  // Clearing in the constructor keeps keys left by an earlier run from changing a test's search;
  // the destructor clears again after it.
  EARLIERKEYS() { Clear(); }
  ~EARLIERKEYS() { Clear(); }
  // Copying is deleted so no copy's destructor can delete the keys while the original is still
  // planting them.
  EARLIERKEYS(const EARLIERKEYS &) = delete;
  EARLIERKEYS &operator=(const EARLIERKEYS &) = delete;
  // key: "QOR5", "QOR4" or "Kelmaro "; a null value is not written.
  void Plant(const char *key, const char *name1, const char *value1, const char *name2 = nullptr,
             const char *value2 = nullptr) {
    // Only version 3's key begins with 'K', and it alone lives directly under Software.
    REGISTRY planted(HKEY_CURRENT_USER, key[0] == 'K' ? "Software" : ORLIX, key, REGISTRY_CREATE);
    // Skipping a null value lets a case plant one of a pair, such as QOR5 with "%QOR%" alone.
    if (value1)
      planted.Write(name1, value1);
    if (value2)
      planted.Write(name2, value2);
  }

private:
  static void Clear() {
    REGISTRY(HKEY_CURRENT_USER, ORLIX, nullptr, REGISTRY_CREATE).DeleteKey("QOR5", TRUE);
    REGISTRY(HKEY_CURRENT_USER, ORLIX, nullptr, REGISTRY_CREATE).DeleteKey("QOR4", TRUE);
    REGISTRY(HKEY_CURRENT_USER, "Software", nullptr, REGISTRY_READ).DeleteKey("Kelmaro ", TRUE);
  }
};

struct FOUND {
  std::string Home, Work, Previous;
  bool operator==(const FOUND &other) const {
    return Home == other.Home && Work == other.Work && Previous == other.Previous;
  }
};

std::ostream &operator<<(std::ostream &out, const FOUND &found) {
  return out << "{" << found.Home << ", " << found.Work << ", " << found.Previous << "}";
}

// A null path becomes "<null>", so a field never set fails against the expected empty string
// instead of matching it.
FOUND Found(const QORSTATE &state) {
  return FOUND{state.HomePath.Ptr() ? state.HomePath.Ptr() : "<null>",
               state.WorkPath.Ptr() ? state.WorkPath.Ptr() : "<null>",
               state.PreviousVersion.Ptr() ? state.PreviousVersion.Ptr() : "<null>"};
}

struct SEARCHCASE {
  const char *Name;
  // The values planted: QOR5 "%QOR%" and "%QORFILES%", QOR4 "HomePath" and "WorkPath", version 3's "HomePath".
  const char *Qor, *QorFiles, *Home4, *Work4, *Home3;
  // Version6 is what the version 6 hook should find; Version5 is the home path the version 5 hook
  // should find.
  FOUND Version6;
  std::string Version5;
};

class EarlierInstallation : public ::testing::TestWithParam<SEARCHCASE> {};

} // namespace

// Only the keys a case names are planted, the states are reset, and event 1 goes to each
// generation's hook with its language.
TEST_P(EarlierInstallation, EachGenerationFindsItsPredecessor) {
  const SEARCHCASE &c = GetParam();
  EARLIERKEYS keys;
  if (c.Qor || c.QorFiles)
    keys.Plant("QOR5", "%QOR%", c.Qor, "%QORFILES%", c.QorFiles);
  if (c.Home4 || c.Work4)
    keys.Plant("QOR4", "HomePath", c.Home4, "WorkPath", c.Work4);
  if (c.Home3)
    keys.Plant("Kelmaro ", "HomePath", c.Home3);
  ResetQorStates();
  NewSetupHookQor6(1, 7, 0, 0, 0, nullptr);
  NewSetupHookQor5(1, 9, 0, 0, 0, nullptr);
  NewSetupHookQor4(1, 9, 0, 0, 0, nullptr);
  EXPECT_EQ(Found(Qor6State), c.Version6);
  EXPECT_EQ(Qor6State.HookLanguage, 7);
  // Version 5 looks for version 4 first and then its own key's "%QOR%"; the version 3 case leaves
  // it empty, so it never reads version 3's key.
  EXPECT_EQ(Qor5State.HomePath.Ptr(), c.Version5);
  EXPECT_EQ(Qor5State.HookLanguage, 9);
  // Version 4's home path is the planted one, or empty when none was planted.
  EXPECT_EQ(Qor4State.HomePath.Ptr(), std::string(c.Home4 ? c.Home4 : ""));
}

// In "version5before4" version 6 takes version 5 because both of its folders exist, while version
// 5 still finds version 4. In "version4withoutwork" version 6 gets the home path but no previous
// version, and version 3 is ignored. In "version5only" the missing data folder leaves version 6
// with nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, EarlierInstallation,
    ::testing::Values(
        SEARCHCASE{"none", nullptr, nullptr, nullptr, nullptr, nullptr, {"", "", ""}, ""},
        SEARCHCASE{"version5",
                   "C:\\QOR5",
                   "D:\\Data5",
                   nullptr,
                   nullptr,
                   nullptr,
                   {"C:\\QOR5", "D:\\Data5", "V5"},
                   "C:\\QOR5"},
        // Version 5 counts only with both folders: the search goes on with version 4.
        SEARCHCASE{"version5halfway",
                   "C:\\QOR5",
                   nullptr,
                   "C:\\QOR4",
                   "D:\\Data4",
                   nullptr,
                   {"C:\\QOR4", "D:\\Data4", "V4"},
                   "C:\\QOR4"},
        SEARCHCASE{"version5before4",
                   "C:\\QOR5",
                   "D:\\Data5",
                   "C:\\QOR4",
                   "D:\\Data4",
                   "C:\\QOR3",
                   {"C:\\QOR5", "D:\\Data5", "V5"},
                   "C:\\QOR4"},
        SEARCHCASE{
            "version4withoutwork", nullptr, nullptr, "C:\\QOR4", nullptr, "C:\\QOR3", {"C:\\QOR4", "", ""}, "C:\\QOR4"},
        SEARCHCASE{"version3", nullptr, nullptr, nullptr, nullptr, "C:\\QOR3", {"C:\\QOR3", "", "V3"}, ""},
        SEARCHCASE{"version5only", "C:\\QOR5", nullptr, nullptr, nullptr, nullptr, {"", "", ""}, "C:\\QOR5"}),
    TESTSUPPORT::CASENAME());

TEST(QorSteps, TheUsageAndDataFolderPagesGoBeforeTheLastAdvertisingStep) {
  for (NEWSETUPHOOKFUNC hook : {NewSetupHookQor5, NewSetupHookQor6}) {
    // The hook changes the array in place, so each hook gets freshly built steps.
    SETUPSTEP steps[INSTALL_STEPCOUNT];
    BuildInstallSteps(steps);
    hook(0, 0, 0, 0, 0, steps);
    std::vector<int> ids;
    for (int i = 0; i < 10; i++)
      ids.push_back(static_cast<int>(steps[i].idstep));
    // The two pages are expected at indices 5 and 6, pushing steps 6 and 7 back; index 9 holds 0.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, STEPUSAGE, STEPDATAFOLDER, 6, 7, 0}));
    EXPECT_EQ(steps[5].iddialog, IDD_QOR_USAGE);
    EXPECT_EQ(steps[6].iddialog, IDD_QOR_DATAFOLDER);
  }
  SETUPSTEP steps[INSTALL_STEPCOUNT];
  BuildInstallSteps(steps);
  NewSetupHookQor4(0, 0, 0, 0, 0, steps);
  // Version 4 leaves step 6 where it was built.
  EXPECT_EQ(steps[5].idstep, 6) << "version 4 inserts no pages";
}

namespace {

// A wizard window holding an install-directory page with its folder field; the texts from the English module.
class DIRECTORYPAGE {
public:
  DIRECTORYPAGE() {
    // Loaded as data only, so the question texts come from the English module's resources.
    Module = LoadLibraryExA((TESTSUPPORT::Env("ORLIX_DIST_DIR") + "\\setupenglish.dll").c_str(), nullptr,
                           LOAD_LIBRARY_AS_DATAFILE);
    OSYS::SetResourceModule(Module);
    Wizard = CreateWindowA("STATIC", "QOR Setup", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                           nullptr, nullptr);
    Page = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, Wizard, nullptr, nullptr, nullptr);
    // The field carries IDC_DIRECTORY_FOLDER, so Leave can type into it by that id.
    CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, Page,
                  reinterpret_cast<HMENU>(static_cast<intptr_t>(IDC_DIRECTORY_FOLDER)), nullptr, nullptr);
  }
  ~DIRECTORYPAGE() {
    // Destroying the wizard also destroys the page and its field; the resource module is unset
    // before its library is freed.
    DestroyWindow(Wizard);
    OSYS::SetResourceModule(nullptr);
    FreeLibrary(Module);
  }
  DIRECTORYPAGE(const DIRECTORYPAGE &) = delete;
  DIRECTORYPAGE &operator=(const DIRECTORYPAGE &) = delete;

  // Leaves the page with folder typed in; the question asked (empty: none), answered with answer.
  std::string Leave(const std::string &folder, int answer) {
    SetDlgItemTextA(Page, IDC_DIRECTORY_FOLDER, folder.c_str());
    std::string asked;
    // The answerer starts before the hook because the question blocks the calling thread until it
    // is answered; it waits up to 3000 ms, and with no box the result stays empty.
    std::thread answering([&] {
      HWND box = UIDRIVER::WaitForMessageBox(Wizard, 3000);
      if (box)
        asked = UIDRIVER::AnswerMessageBox(box, answer);
    });
    // Event 6 with STEPDIRECTORY, passing the wizard and page handles as integers.
    NewSetupHookQor4(6, STEPDIRECTORY, reinterpret_cast<intptr_t>(Wizard), reinterpret_cast<intptr_t>(Page), 0,
                     nullptr);
    answering.join();
    return asked;
  }

private:
  HMODULE Module;
  HWND Wizard;
  HWND Page;
};

// An earlier version 4 in a folder of its own, with its settings.
struct VERSION4 {
  TEMPFOLDER Temp;
  EARLIERKEYS Keys;
  std::string Old = Temp.Path() + "\\QOR4";
  std::string New = Temp.Path() + "\\QOR45";
  // Builds the old folder, plants version 4's home path and a scripting option of 5 so a later 0
  // is visible, then sends event 1 so the version 4 state knows the earlier folder.
  VERSION4() {
    for (const char *folder : {"", "\\OPTIONS", "\\OPTIONS\\Colors", "\\SCRIPT"})
      CreateDirectoryA((Old + folder).c_str(), nullptr);
    CreateDirectoryA(New.c_str(), nullptr);
    WriteFile(Old + "\\OPTIONS\\standard.cfg", "old options");
    WriteFile(Old + "\\OPTIONS\\Colors\\dark.ini", "old colours");
    WriteFile(Old + "\\SCRIPT\\login.rex", "old script");
    WriteFile(Old + "\\PHONEBK", "old phone book");
    Keys.Plant("QOR4", "HomePath", Old.c_str());
    REGISTRY(HKEY_CURRENT_USER, SCRIPTING, nullptr, REGISTRY_CREATE).Write("GlobalSCBs", 5UL);
    ResetQorStates();
    NewSetupHookQor4(1, 9, 0, 0, 0, nullptr);
  }
  // The copy step's end, on a worker thread as the copy page sends it.
  void CopyStepDone() {
    // Joined at once: the test only needs the event to come from a thread other than the one that
    // answered the question.
    std::thread worker([] { NewSetupHookQor4(8, 0, 0, 0, 0, nullptr); });
    worker.join();
  }
  bool Copied() const {
    return ReadFile(New + "\\OPTIONS\\standard.cfg") == "old options" &&
           ReadFile(New + "\\OPTIONS\\Colors\\dark.ini") == "old colours" &&
           ReadFile(New + "\\SCRIPT\\login.rex") == "old script" && ReadFile(New + "\\PHONEBK") == "old phone book";
  }
};

unsigned long ScriptingOption() {
  unsigned long value = 99, size = sizeof(value);
  // The read's result is ignored; a failed read leaves the preset 99.
  REGISTRY(HKEY_CURRENT_USER, SCRIPTING, nullptr, REGISTRY_READ).Read("GlobalSCBs", &value, &size);
  return value;
}

} // namespace

TEST(QorVersion4, YesCopiesTheSettingsAfterTheCopyStep) {
  VERSION4 v;
  DIRECTORYPAGE page;
  std::string asked = page.Leave(v.New, IDYES);
  // rfind at position 0 returning 0 means the question starts with that sentence.
  EXPECT_EQ(asked.rfind("Setup found the settings of an earlier QOR version in " + v.Old + ".", 0), 0u) << asked;
  EXPECT_FALSE(FileExists(v.New + "\\PHONEBK")) << "nothing is copied before the copy step";
  v.CopyStepDone();
  EXPECT_TRUE(v.Copied());
  EXPECT_EQ(ScriptingOption(), 0u);
}

TEST(QorVersion4, NoCopiesNothingButSetsTheScriptingOption) {
  VERSION4 v;
  DIRECTORYPAGE page;
  EXPECT_FALSE(page.Leave(v.New, IDNO).empty());
  v.CopyStepDone();
  EXPECT_FALSE(FileExists(v.New + "\\PHONEBK"));
  EXPECT_FALSE(FileExists(v.New + "\\OPTIONS\\standard.cfg"));
  EXPECT_EQ(ScriptingOption(), 0u);
}

TEST(QorVersion4, TheEarlierFolderItselfInAnotherCaseAsksNothing) {
  VERSION4 v;
  DIRECTORYPAGE page;
  std::string upper = v.Old;
  for (char &c : upper)
    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  // The old folder typed in upper case still counts as that folder, so no question is asked.
  EXPECT_EQ(page.Leave(upper, IDYES), "");
}

TEST(QorVersion4, BackToAFolderHoldingTheProductClearsTheAnswer) {
  VERSION4 v;
  DIRECTORYPAGE page;
  EXPECT_FALSE(page.Leave(v.New, IDYES).empty());
  WriteFile(v.New + "\\qor.exe", "program");
  // Once the new folder holds qor.exe, no question comes and the earlier yes no longer holds, so
  // the copy step copies nothing.
  EXPECT_EQ(page.Leave(v.New, IDYES), "");
  v.CopyStepDone();
  EXPECT_FALSE(FileExists(v.New + "\\PHONEBK"));
}
