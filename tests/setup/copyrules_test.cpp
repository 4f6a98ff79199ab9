// The copy engine's rules that need no wizard: names that stay inside the install folder, file-type
// fields and their commands, which file-type keys are the product's, and the uninstall record of a
// repeat install, against Wine's registry.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "setup/filetypes.h"
#include "setup/installpaths.h"
#include "setup/setupstate.h"
#include "setup/uninstallrecord.h"

namespace {

struct INSIDECASE {
  const char *name;
  bool inside;
};

TEST(CopyRules, NamesThatStayInsideTheInstallFolder) {
  const INSIDECASE cases[] = {
      {"readme.txt", true},   {"bin/tool.dll", true}, {"bin/", true},    {"~/thesis.doc", true},
      {"%APPDATA%/x", true},  {"a..b/c", true},       {"", false},       {"../x", false},
      {"bin/../../x", false}, {"bin\\..\\x", false},  {"/etc/x", false}, {"\\x", false},
      {"C:/x", false},        {"C:x", false},         {"..", false},
  };
  for (const INSIDECASE &c : cases)
    EXPECT_EQ(StaysInside(c.name) != FALSE, c.inside) << c.name;
}

TEST(CopyRules, JoinsAreLiteral) {
  EXPECT_STREQ(InsidePath("C:\\Apps\\Demo", "%APPDATA%/x.txt").Ptr(), "C:\\Apps\\Demo\\%APPDATA%\\x.txt");
  EXPECT_STREQ(InsidePath("C:\\Apps\\Demo\\", "~/thesis.doc").Ptr(), "C:\\Apps\\Demo\\~\\thesis.doc");
  EXPECT_STREQ(FolderPrefix("C:\\Apps\\Demo/\\").Ptr(), "C:\\Apps\\Demo\\");
  EXPECT_STREQ(UninstallCommand("C:\\Program Files\\Demo", "DemoNotes").Ptr(),
               "\"C:\\Program Files\\Demo\\Setup.exe\" -remove \"DemoNotes\"");
}

struct TYPECASE {
  const char *field;
  bool valid;
  const char *extension, *classname, *description, *command, *icon;
  bool textedit;
};

TEST(CopyRules, FileTypeFields) {
  const TYPECASE cases[] = {
      {" \t.dn;Demo.Note=Demo Note;notes.exe %1;notes.exe,0;{textedit} \t", true, ".dn", "Demo.Note", "Demo Note",
       "notes.exe %1", "notes.exe,0", true},
      {".dn;Demo.Note=A=B;{null};i.ico;{TEXTEDIT}", true, ".dn", "Demo.Note", "A=B", "{null}", "i.ico", false},
      {".dn;Demo.Note=Note;notes.exe;i.ico", true, ".dn", "Demo.Note", "Note", "notes.exe", "i.ico", false},
      {";Demo.Note=Note;notes.exe;i.ico;", false, "", "", "", "", "", false},
      {".dn;=Note;notes.exe;i.ico;", false, "", "", "", "", "", false},
      {".dn;Demo.Note=;notes.exe;i.ico;", false, "", "", "", "", "", false},
      {".dn;Demo.Note;notes.exe;i.ico;", false, "", "", "", "", "", false},
      {".dn;Demo.Note=Note;;i.ico;", false, "", "", "", "", "", false},
      {".dn;Demo.Note=Note;notes.exe;;", false, "", "", "", "", "", false},
      {"", false, "", "", "", "", "", false},
  };
  for (const TYPECASE &c : cases) {
    FILETYPE type;
    ASSERT_EQ(ParseFileType(c.field, type) != FALSE, c.valid) << c.field;
    if (!c.valid)
      continue;
    EXPECT_STREQ(type.Extension.Ptr(), c.extension);
    EXPECT_STREQ(type.ClassName.Ptr(), c.classname);
    EXPECT_STREQ(type.Description.Ptr(), c.description);
    EXPECT_STREQ(type.Command.Ptr(), c.command);
    EXPECT_STREQ(type.Icon.Ptr(), c.icon);
    EXPECT_EQ(type.TextEdit != FALSE, c.textedit) << c.field;
  }
}

TEST(CopyRules, OpenCommandsAreQuoted) {
  const char *prefix = "C:\\Program Files\\Demo\\";
  const char *cases[][2] = {
      {"notes.exe %1", "\"C:\\Program Files\\Demo\\notes.exe\" \"%1\""},
      {"notes.exe \"%1\"", "\"C:\\Program Files\\Demo\\notes.exe\" \"%1\""},
      {"bin/notes.exe /open %1", "\"C:\\Program Files\\Demo\\bin\\notes.exe\" /open \"%1\""},
      {"\"my notes.exe\" %1", "\"C:\\Program Files\\Demo\\my notes.exe\" \"%1\""},
      {"notes.exe", "\"C:\\Program Files\\Demo\\notes.exe\""},
  };
  for (const auto &c : cases)
    EXPECT_STREQ(OpenCommand(prefix, c[0]).Ptr(), c[1]) << c[0];
}

std::string ClassDefault(const char *key) {
  char value[512] = "";
  LONG size = sizeof(value);
  if (RegQueryValueA(HKEY_CLASSES_ROOT, key, value, &size) != ERROR_SUCCESS)
    return "<none>";
  return value;
}

// Another program's extension is taken over and recorded (an uninstall gives it up only while it still
// names our class); keys that already held exactly what we write are recorded only when the product's
// previous record listed them.
TEST(CopyRules, OnlyTheProductsFileTypeKeysAreRecorded) {
  const char *keys[] = {".cprta", ".cprtb", ".cprtc", "CopyRules.A", "CopyRules.B", "CopyRules.C", "OtherApp.File"};
  for (const char *key : keys)
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key);
  RegSetValueA(HKEY_CLASSES_ROOT, ".cprta", REG_SZ, "OtherApp.File", 0);
  const char *list = ".cprta;CopyRules.A=A;a.exe %1;a.exe,0;|.cprtb;CopyRules.B=B;{null};b.ico;|"
                     ".cprtc;CopyRules.C=C;{null};c.ico;";
  EXPECT_STREQ(RegisterFileTypes(list, "C:\\Demo\\", STRING()).Ptr(),
               ".cprta|CopyRules.A|.cprtb|CopyRules.B|.cprtc|CopyRules.C");
  EXPECT_EQ(ClassDefault(".cprta"), "CopyRules.A");
  EXPECT_EQ(ClassDefault("CopyRules.A\\Shell\\open\\command"), "\"C:\\Demo\\a.exe\" \"%1\"");
  // Everything in place already: only what the previous record listed stays recorded.
  EXPECT_STREQ(RegisterFileTypes(list, "C:\\Demo\\", ".cprtb|CopyRules.B").Ptr(), ".cprtb|CopyRules.B");
  // A changed install folder changes the icons: recorded again.
  EXPECT_STREQ(RegisterFileTypes(list, "D:\\Demo\\", STRING()).Ptr(),
               ".cprta|CopyRules.A|.cprtb|CopyRules.B|.cprtc|CopyRules.C");
  for (const char *key : keys)
    RegDeleteTreeA(HKEY_CLASSES_ROOT, key);
}

// A repeat install overwrites the values and removes the conditional ones its configuration lacks.
TEST(CopyRules, RepeatInstallLeavesNoStaleValues) {
  const char *product = "OrlixCopyRulesTest";
  std::string key = std::string(UNINSTALLRECORD_BASEKEY) + product;
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
  INSTALLEDLISTS lists = {"a.txt|bin/|bin/b.dll", ".x|X.File"};
  SetupCfg = HASH();
  SetupCfg.Get("AddToFirewall") = "notes.exe";
  SetupCfg.Get("UninstallEmail") = "a@b.example;mail.b.example";
  SetupCfg.Get("AppName") = "Demo Notes";
  {
    UNINSTALLRECORD record(product);
    ASSERT_TRUE(record.WriteInstall(product, "C:\\Demo", lists));
    EXPECT_STREQ(record.Read(UNINSTALLVALUE_FIREWALL).Ptr(), "notes.exe");
    EXPECT_STREQ(record.Read(UNINSTALLVALUE_EMAIL).Ptr(), "a@b.example;mail.b.example");
    EXPECT_STREQ(record.Read(UNINSTALLVALUE_PUBLISHER).Ptr(), "OrLix");
    // Without a program group name the list of installed programs shows the product's name.
    EXPECT_STREQ(record.Read(UNINSTALLVALUE_DISPLAYNAME).Ptr(), "Demo Notes");
  }
  SetupCfg = HASH();
  SetupCfg.Get("UninstallEmail") = "no separator";
  SetupCfg.Get("StartmenuName") = "Demo";
  lists.Files = "a.txt";
  {
    UNINSTALLRECORD record(product);
    ASSERT_TRUE(record.WriteInstall(product, "C:\\Demo", lists));
    EXPECT_TRUE(record.Read(UNINSTALLVALUE_FIREWALL).IsNull());
    EXPECT_TRUE(record.Read(UNINSTALLVALUE_EMAIL).IsNull());
    EXPECT_STREQ(record.Read(UNINSTALLVALUE_FILES).Ptr(), "a.txt");
    EXPECT_STREQ(record.Read(UNINSTALLVALUE_DISPLAYNAME).Ptr(), "Demo");
  }
  SetupCfg = HASH();
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
}

} // namespace
