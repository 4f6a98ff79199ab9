// The QOR hooks' events after the pages, against Wine's registry, files and processes: older versions'
// uninstall entries and Start-menu folders taken over (events 9 and 10), the data-folder question of an
// uninstall (event 11) and the product's start (event 13).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>

#include "framework/os/osys_win32.h"
#include "framework/os/registry.h"
#include "setup/producthooks.h"
#include "setup/uninstallrecord.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

using TESTSUPPORT::FileExists;
using TESTSUPPORT::FolderExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::TEMPFOLDER;
using TESTSUPPORT::WriteFile;

namespace {

const char *const OLDERKEYS[] = {"QOR", "QOR4", "QOR5"};

BOOL KeyExists(HKEY root, const std::string &path) {
  REGISTRY key(root, path.c_str(), nullptr, REGISTRY_READ);
  return key.IsOpen();
}

// The older versions' uninstall entries planted for a test and removed after it.
class OLDERENTRIES {
public:
  OLDERENTRIES() { Clear(); }
  ~OLDERENTRIES() { Clear(); }
  void Plant(const char *key, const std::string &path, const std::string &startmenu) {
    REGISTRY entry(HKEY_LOCAL_MACHINE, UNINSTALLRECORD_BASEKEY, key, REGISTRY_CREATE);
    entry.Write(UNINSTALLVALUE_PATH, path.c_str());
    entry.Write(UNINSTALLVALUE_STARTMENU, startmenu.c_str());
    REGISTRY sub(HKEY_LOCAL_MACHINE, (std::string(UNINSTALLRECORD_BASEKEY) + key).c_str(), "Sub", REGISTRY_CREATE);
  }
  static BOOL Exists(const char *key) {
    return KeyExists(HKEY_LOCAL_MACHINE, std::string(UNINSTALLRECORD_BASEKEY) + key);
  }

private:
  void Clear() {
    REGISTRY uninstall(HKEY_LOCAL_MACHINE, UNINSTALLRECORD_BASEKEY, nullptr, REGISTRY_CREATE);
    for (const char *key : OLDERKEYS)
      uninstall.DeleteKey(key, TRUE);
  }
};

// The groups of a test: a folder of the user's Start menu, removed with everything in it after the test.
struct STARTMENU {
  std::string Path = std::string(OSYS::GetSystemPath(OSYS_PATH_PROGRAMS).Ptr()) + "\\OrLix Test QOR Events";
  STARTMENU() { CreateDirectoryA(Path.c_str(), nullptr); }
  ~STARTMENU() { TESTSUPPORT::RemoveTree(Path); }
};

// A Start-menu folder with a shortcut in it.
std::string Group(const STARTMENU &menu, const char *name) {
  std::string folder = menu.Path + "\\" + name;
  CreateDirectoryA(folder.c_str(), nullptr);
  WriteFile(folder + "\\QOR.lnk", "shortcut");
  return folder;
}

struct TAKEOVER {
  TEMPFOLDER Temp;
  STARTMENU Menu;
  OLDERENTRIES Entries;
  std::string Install = Temp.Path() + "\\QOR";
  TAKEOVER() {
    InstallDir = Install.c_str();
    ProgramGroupDir = (Menu.Path + "\\New Group").c_str();
  }
  void Run(NEWSETUPHOOKFUNC hook) {
    hook(9, 0, 0, 0, 0, &ProgramGroupDir);
    hook(10, 0, 0, 0, 0, const_cast<char *>("QOR6"));
  }
};

TEST(QorEvents, Version6TakesOverTheEntriesInItsFolder) {
  TAKEOVER t;
  std::string group5 = Group(t.Menu, "QOR 5"), group3 = Group(t.Menu, "QOR 3"), group4 = Group(t.Menu, "QOR 4");
  t.Entries.Plant("QOR5", t.Install, group5);
  t.Entries.Plant("QOR", t.Install + "", group3);
  t.Entries.Plant("QOR4", t.Temp.Path() + "\\Elsewhere", group4);
  t.Run(NewSetupHookQor6);
  EXPECT_FALSE(OLDERENTRIES::Exists("QOR5"));
  EXPECT_FALSE(OLDERENTRIES::Exists("QOR"));
  EXPECT_TRUE(OLDERENTRIES::Exists("QOR4"));
  // The folder found first (version 5's) goes, because version 3's entry went with it.
  EXPECT_FALSE(FolderExists(group5));
  EXPECT_TRUE(FileExists(group3 + "\\QOR.lnk"));
  EXPECT_TRUE(FileExists(group4 + "\\QOR.lnk"));
}

TEST(QorEvents, Version6KeepsTheStartMenuWhenOnlyVersion5Went) {
  TAKEOVER t;
  std::string group5 = Group(t.Menu, "QOR 5");
  t.Entries.Plant("QOR5", t.Install, group5);
  t.Run(NewSetupHookQor6);
  EXPECT_FALSE(OLDERENTRIES::Exists("QOR5"));
  EXPECT_TRUE(FileExists(group5 + "\\QOR.lnk"));
}

TEST(QorEvents, Version5RemovesVersion4ButKeepsItsStartMenu) {
  TAKEOVER t;
  std::string group4 = Group(t.Menu, "QOR 4");
  t.Entries.Plant("QOR4", t.Install, group4);
  t.Entries.Plant("QOR5", t.Install, group4);
  t.Run(NewSetupHookQor5);
  EXPECT_FALSE(OLDERENTRIES::Exists("QOR4"));
  EXPECT_TRUE(OLDERENTRIES::Exists("QOR5"));
  EXPECT_TRUE(FileExists(group4 + "\\QOR.lnk"));
  std::string group3 = Group(t.Menu, "QOR 3");
  t.Entries.Plant("QOR", t.Install, group3);
  t.Run(NewSetupHookQor5);
  EXPECT_FALSE(OLDERENTRIES::Exists("QOR"));
  EXPECT_FALSE(FolderExists(group3));
}

// The older version's group may be the very folder the new version's shortcuts were just put in.
TEST(QorEvents, TheNewProgramGroupIsNeverEmptied) {
  TAKEOVER t;
  std::string group = Group(t.Menu, "New Group");
  t.Entries.Plant("QOR4", t.Install, group);
  t.Run(NewSetupHookQor6);
  EXPECT_FALSE(OLDERENTRIES::Exists("QOR4"));
  EXPECT_TRUE(FileExists(group + "\\QOR.lnk"));
}

TEST(QorEvents, StartsTheProductInItsFolder) {
  TEMPFOLDER temp;
  ASSERT_TRUE(CopyFileA((TESTSUPPORT::Env("ORLIX_TOOLS_DIR") + "\\qor.exe").c_str(), (temp.Path() + "\\qor.exe").c_str(),
                        FALSE));
  InstallDir = temp.Path().c_str();
  NewSetupHookQor6(13, 1, 0, 0, 0, nullptr);
  std::string record = temp.Path() + "\\standin.txt";
  for (int tries = 0; tries < 200 && ReadFile(record).find("show=") == std::string::npos; tries++)
    Sleep(50);
  std::string started = ReadFile(record);
  EXPECT_NE(started.find("folder=" + temp.Path() + "\n"), std::string::npos) << started;
  EXPECT_NE(started.find("module=" + temp.Path() + "\\qor.exe\n"), std::string::npos) << started;
}

// The product's data folder as its settings key names it, planted and removed again.
class DATAFOLDERKEY {
public:
  DATAFOLDERKEY(const char *product, const std::string &folder) : Product(product) {
    REGISTRY key(HKEY_CURRENT_USER, "Software\\OrLix\\", product, REGISTRY_CREATE);
    key.Write("%QORFILES%", folder.c_str());
  }
  ~DATAFOLDERKEY() {
    REGISTRY maker(HKEY_CURRENT_USER, "Software\\OrLix", nullptr, REGISTRY_WRITE);
    maker.DeleteKey(Product, TRUE);
  }

private:
  const char *Product;
};

// Sends event 11 on a thread of its own, as the removal worker does, and answers the question it may
// ask; the question's text, or empty when none came.
std::string AnswerUninstall(NEWSETUPHOOKFUNC hook, intptr_t scope, int button) {
  std::thread worker([hook, scope] { hook(11, 0, 0, 0, 0, reinterpret_cast<void *>(scope)); });
  HWND box = UIDRIVER::WaitForProcessMessageBox(GetCurrentProcessId(), 3000);
  std::string text;
  if (box) {
    text = UIDRIVER::GetText(box) + "|" + UIDRIVER::MessageBoxText(box);
    UIDRIVER::Click(box, button);
  }
  worker.join();
  return text;
}

class QorUninstall : public ::testing::Test {
protected:
  void SetUp() override {
    Module = LoadLibraryExA((TESTSUPPORT::Env("ORLIX_DIST_DIR") + "\\setupenglish.dll").c_str(), nullptr,
                           LOAD_LIBRARY_AS_DATAFILE);
    OSYS::SetResourceModule(Module);
  }
  void TearDown() override {
    OSYS::SetResourceModule(nullptr);
    FreeLibrary(Module);
  }
  HMODULE Module = nullptr;
  TEMPFOLDER Temp;
};

TEST_F(QorUninstall, AsksOnlyForAFolderThatNamesTheProduct) {
  std::string data = Temp.Path() + "\\QOR6 Files";
  CreateDirectoryA(data.c_str(), nullptr);
  WriteFile(data + "\\session.cfg", "mine");
  DATAFOLDERKEY key("QOR6", data);
  EXPECT_EQ(AnswerUninstall(NewSetupHookQor6, 0, IDYES), "");
  EXPECT_TRUE(FileExists(data + "\\session.cfg"));
  std::string asked = AnswerUninstall(NewSetupHookQor6, 1, IDNO);
  EXPECT_NE(asked.find("delete the data folder of QOR?"), std::string::npos) << asked;
  EXPECT_NE(asked.find("The folder " + data + " holds"), std::string::npos) << asked;
  EXPECT_TRUE(FileExists(data + "\\session.cfg"));
  EXPECT_NE(AnswerUninstall(NewSetupHookQor6, 1, IDYES), "");
  EXPECT_FALSE(FolderExists(data));
}

TEST_F(QorUninstall, NeverOffersAFolderWithoutTheProductsName) {
  std::string data = Temp.Path() + "\\My Settings";
  CreateDirectoryA(data.c_str(), nullptr);
  WriteFile(data + "\\session.cfg", "mine");
  DATAFOLDERKEY key("QOR5", data);
  EXPECT_EQ(AnswerUninstall(NewSetupHookQor5, 1, IDYES), "");
  EXPECT_TRUE(FileExists(data + "\\session.cfg"));
}

TEST_F(QorUninstall, Version5ReadsItsOwnKey) {
  std::string data = Temp.Path() + "\\qor files";
  CreateDirectoryA(data.c_str(), nullptr);
  DATAFOLDERKEY five("QOR5", data);
  EXPECT_EQ(AnswerUninstall(NewSetupHookQor6, 1, IDYES), "");
  EXPECT_NE(AnswerUninstall(NewSetupHookQor5, 1, IDYES), "");
  EXPECT_FALSE(FolderExists(data));
}

} // namespace
