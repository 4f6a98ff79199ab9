// The licence page driven from outside as a person would drive it (tools/licencerun: a page before it,
// the licence page, a page after it and a final page): the language and file it shows, Next only while
// the agreement is ticked, the install types that skip it, and printing on the test prefix's printer.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "framework/ui/printer_win32.h"
#include "lang/resource_ids.h"
#include "tests/support/casename.h"
#include "tests/support/printout.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

namespace {

using UIDRIVER::Control;
using UIDRIVER::GetText;

const int TIMEOUT = 10000;
const char *const PRODUCT = "Demo Notes 2.5";
const char *const SETUPCFG = "AppName=Demo Notes\r\nAppVersion=2.5\r\n";

const char *const WELCOME = "Welcome to "; // the install session appends the product
const char *const LICENSE = "License Agreement";
const char *const DIRECTORY = "Installation Folder";

// The user's nation as Wine's GetUserGeoID reads it, for the object's lifetime.
class NATION {
public:
  explicit NATION(int nation) {
    RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International\\Geo", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    &Key, nullptr);
    char value[32] = {};
    DWORD size = sizeof(value) - 1;
    Had = RegQueryValueExA(Key, "Nation", nullptr, nullptr, reinterpret_cast<BYTE *>(value), &size) == ERROR_SUCCESS;
    Previous = value;
    Set(std::to_string(nation));
  }
  ~NATION() {
    if (Had)
      Set(Previous);
    else
      RegDeleteValueA(Key, "Nation");
    RegCloseKey(Key);
  }
  NATION(const NATION &) = delete;
  NATION &operator=(const NATION &) = delete;

private:
  void Set(const std::string &value) {
    RegSetValueExA(Key, "Nation", 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
  }
  HKEY Key = nullptr;
  bool Had = false;
  std::string Previous;
};

// One run of licencerun.exe in a fresh folder holding it, its modules, setup.cfg and the given files.
class LICENCERUN {
public:
  LICENCERUN(const char *language, const std::vector<std::pair<std::string, std::string>> &files,
             const std::string &options = "", const std::string &cfg = SETUPCFG) {
    // The program works in its own folder, as setup.exe does in the distribution folder.
    for (const char *name : {"licencerun.exe", "licencerunenglish.dll", "licencerungerman.dll", "licencerunfrench.dll"})
      CopyFileA((TESTSUPPORT::Env("ORLIX_TOOLS_DIR") + "\\" + name).c_str(), Folder.File(name).c_str(), FALSE);
    TESTSUPPORT::WriteFile(Folder.File("setup.cfg"), cfg);
    for (const auto &file : files)
      TESTSUPPORT::WriteFile(Folder.File(file.first), file.second);
    std::string commandline = "\"" + Folder.File("licencerun.exe") + "\" /LANG:" + language + " " + options;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    CreateProcessA(nullptr, &commandline[0], nullptr, nullptr, FALSE, 0, nullptr, Folder.Path().c_str(), &startup,
                   &Process);
    Wizard = UIDRIVER::WaitForWindow(nullptr, "#32770", Process.dwProcessId, TIMEOUT);
    Heading = UIDRIVER::WaitForTextChange(Wizard, IDC_WIZARD_HEADING, "", TIMEOUT);
  }
  ~LICENCERUN() {
    if (Process.hProcess) {
      if (Wizard && IsWindow(Wizard))
        PostMessageA(Wizard, WM_CLOSE, 0, 0);
      if (WaitForSingleObject(Process.hProcess, 3000) != WAIT_OBJECT_0)
        TerminateProcess(Process.hProcess, 99);
      CloseHandle(Process.hProcess);
      CloseHandle(Process.hThread);
    }
  }
  LICENCERUN(const LICENCERUN &) = delete;
  LICENCERUN &operator=(const LICENCERUN &) = delete;

  // Clicks a wizard button and waits for the next page's heading.
  std::string Go(int button) {
    EXPECT_TRUE(UIDRIVER::Click(Wizard, button));
    Heading = UIDRIVER::WaitForTextChange(Wizard, IDC_WIZARD_HEADING, Heading, TIMEOUT);
    return Heading;
  }
  // The heading after a second in which the page should have stayed.
  std::string Stayed() const { return UIDRIVER::WaitForTextChange(Wizard, IDC_WIZARD_HEADING, Heading, 1000); }
  std::string Text(int id) const { return GetText(Control(Wizard, id)); }
  bool Enabled(int id) const { return IsWindowEnabled(Control(Wizard, id)) != FALSE; }
  std::vector<int> Defaults() const { return UIDRIVER::DefaultButtons(Wizard); }
  bool Checked(int id) const { return SendMessageA(Control(Wizard, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  // Keys are posted: the box and the Next button reach the state only once the wizard has handled them.
  // Ticked, Next is enabled and the one default button; unticked, no button is the default.
  bool AgreementBecomes(bool ticked) const {
    std::vector<int> defaults = ticked ? std::vector<int>{IDC_WIZARD_NEXT} : std::vector<int>{};
    for (int waited = 0; waited < TIMEOUT; waited += 20) {
      if (Checked(IDC_LICENSE_AGREE) == ticked && Enabled(IDC_WIZARD_NEXT) == ticked && Defaults() == defaults)
        return true;
      Sleep(20);
    }
    return false;
  }
  bool Focused(int id) const { return UIDRIVER::FocusedControl(Wizard) == Control(Wizard, id); }
  bool Shot(const char *name) const {
    return UIDRIVER::SaveScreenshot(Wizard, (TESTSUPPORT::Env("ORLIX_SCREENSHOT_DIR") + "\\" + name).c_str());
  }
  // The page: the wizard's own line above the buttons has the Print button's id too.
  HWND Page() const { return GetParent(Control(Wizard, IDC_LICENSE_TEXT)); }
  // Clicks Print and answers the print dialog with button.
  bool Print(int button) {
    if (!UIDRIVER::Click(Page(), IDC_LICENSE_PRINT))
      return false;
    HWND dialog = UIDRIVER::WaitForWindow("Print", "#32770", Process.dwProcessId, TIMEOUT);
    if (!dialog)
      return false;
    EXPECT_FALSE(IsWindowEnabled(Wizard)) << "the print dialog is modal to the wizard";
    return UIDRIVER::Click(dialog, button) && UIDRIVER::WaitForClose(dialog, TIMEOUT);
  }
  // Whether the run wrote an assertion report.
  bool Reported() const { return TESTSUPPORT::FileExists(Folder.File("assert.log")); }

  HWND Wizard = nullptr;
  std::string Heading;

private:
  TESTSUPPORT::TEMPFOLDER Folder;
  PROCESS_INFORMATION Process = {};
};

std::string FirstLine(const std::string &text) { return text.substr(0, text.find("\r\n")); }

int Count(const std::string &text, const std::string &word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    n++;
  return n;
}

// Line ends of a text as the edit field holds it: each one CR LF, no bare CR or LF.
bool HasUniformLineEnds(const std::string &text) {
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
      return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
      return false;
  }
  return true;
}

struct LANGUAGECASE {
  const char *Name;
  const char *Language;
  int Nation;
  std::vector<std::pair<std::string, std::string>> Files;
  const char *FirstLine;
  int ProductCount; // how often the product's title stands in the text
};

void PrintTo(const LANGUAGECASE &c, std::ostream *out) { *out << c.Name; }

const char *const ENGLISH_FIRST = "END-USER LICENSE AGREEMENT FOR Demo Notes 2.5";
const char *const GERMAN_FIRST = "LIZENZVERTRAG F\xdcR Demo Notes 2.5";
const std::pair<std::string, std::string> LIZENZ = {"LIZENZ.TXT", "Lizenz von $PROGRAM\nzweite Zeile\n"};
const std::pair<std::string, std::string> LICENSE_TXT = {"LICENSE.TXT",
                                                         "License of $PROGRAM\r\nnot $program\r\n"};
const std::pair<std::string, std::string> LICENSEFR = {"LICENSEFR.TXT", "Licence de $PROGRAM\r\n"};

class LicenceLanguage : public ::testing::TestWithParam<LANGUAGECASE> {};

TEST_P(LicenceLanguage, ShowsTheGroupsFileOrBuiltInText) {
  const LANGUAGECASE &c = GetParam();
  NATION nation(c.Nation);
  LICENCERUN run(c.Language, c.Files);
  std::string heading = run.Go(IDC_WIZARD_NEXT);
  ASSERT_TRUE(heading == LICENSE || heading == "Lizenzvereinbarung") << heading;
  std::string text = run.Text(IDC_LICENSE_TEXT);
  EXPECT_EQ(FirstLine(text), c.FirstLine);
  EXPECT_EQ(Count(text, PRODUCT), c.ProductCount);
  EXPECT_EQ(Count(text, "$PROGRAM"), 0);
  EXPECT_TRUE(HasUniformLineEnds(text));
  DWORD start = 1, end = 1;
  SendMessageA(Control(run.Wizard, IDC_LICENSE_TEXT), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 1u);
}

// 244 is the United States, 84 France; 94 Germany, 14 Austria and 223 Switzerland choose German.
INSTANTIATE_TEST_SUITE_P(
    Cases, LicenceLanguage,
    ::testing::Values(
        LANGUAGECASE{"EnglishBuiltIn", "ENGL", 244, {LIZENZ}, ENGLISH_FIRST, 1},
        LANGUAGECASE{"GermanBuiltIn", "GER", 244, {LICENSE_TXT}, GERMAN_FIRST, 3},
        LANGUAGECASE{"GermanyWithoutFile", "ENGL", 94, {LICENSE_TXT}, GERMAN_FIRST, 3},
        LANGUAGECASE{"GermanyWithFileOfBareLineFeeds", "ENGL", 94, {LIZENZ}, "Lizenz von Demo Notes 2.5", 1},
        LANGUAGECASE{"AustriaWithFile", "ENGL", 14, {LIZENZ}, "Lizenz von Demo Notes 2.5", 1},
        LANGUAGECASE{"SwitzerlandWithFile", "ENGL", 223, {LIZENZ}, "Lizenz von Demo Notes 2.5", 1},
        LANGUAGECASE{"EnglishFileOnlyUpperCaseReplaced", "ENGL", 244, {LICENSE_TXT}, "License of Demo Notes 2.5", 1},
        LANGUAGECASE{"FrenchWithoutFileTakesBuiltInEnglish", "FRENCH", 84, {LICENSE_TXT}, ENGLISH_FIRST, 1},
        LANGUAGECASE{"FrenchFile", "FRENCH", 84, {LICENSE_TXT, LICENSEFR}, "Licence de Demo Notes 2.5", 1}),
    TESTSUPPORT::CASENAME());

TEST(Licence, NextOnlyWhileTheAgreementIsTicked) {
  NATION nation(244);
  LICENCERUN run("ENGL", {});
  ASSERT_EQ(run.Go(IDC_WIZARD_NEXT), LICENSE);
  EXPECT_FALSE(run.Checked(IDC_LICENSE_AGREE));
  EXPECT_FALSE(run.Enabled(IDC_WIZARD_NEXT));
  EXPECT_EQ(run.Defaults(), std::vector<int>{});
  EXPECT_TRUE(run.Shot("licence-english.png"));
  // The focus starts in the text; Enter does not pass an unticked agreement.
  ASSERT_TRUE(UIDRIVER::Activate(run.Wizard));
  EXPECT_TRUE(run.Focused(IDC_LICENSE_TEXT));
  UIDRIVER::PressKey(run.Wizard, VK_RETURN);
  EXPECT_EQ(run.Stayed(), LICENSE);
  // By mouse: Next is the default at once, while the focus stays in the box; Enter goes on.
  ASSERT_TRUE(UIDRIVER::SetCheck(run.Wizard, IDC_LICENSE_AGREE, true));
  EXPECT_TRUE(run.AgreementBecomes(true)) << run.Defaults().size();
  EXPECT_TRUE(run.Focused(IDC_LICENSE_AGREE));
  EXPECT_TRUE(run.Shot("licence-english-agreed.png"));
  ASSERT_TRUE(UIDRIVER::SetCheck(run.Wizard, IDC_LICENSE_AGREE, false));
  EXPECT_TRUE(run.AgreementBecomes(false)) << run.Defaults().size();
  ASSERT_TRUE(UIDRIVER::SetCheck(run.Wizard, IDC_LICENSE_AGREE, true));
  UIDRIVER::PressKey(run.Wizard, VK_RETURN);
  run.Heading = UIDRIVER::WaitForTextChange(run.Wizard, IDC_WIZARD_HEADING, LICENSE, TIMEOUT);
  ASSERT_EQ(run.Heading, DIRECTORY);
  ASSERT_EQ(run.Go(IDC_WIZARD_BACK), LICENSE);
  // By keyboard in the box a click focused.
  ASSERT_TRUE(UIDRIVER::SetCheck(run.Wizard, IDC_LICENSE_AGREE, true));
  ASSERT_TRUE(UIDRIVER::SetCheck(run.Wizard, IDC_LICENSE_AGREE, false));
  EXPECT_TRUE(run.Focused(IDC_LICENSE_AGREE));
  UIDRIVER::PressKey(run.Wizard, VK_SPACE);
  EXPECT_TRUE(run.AgreementBecomes(true)) << run.Defaults().size();
  UIDRIVER::PressKey(run.Wizard, VK_SPACE);
  EXPECT_TRUE(run.AgreementBecomes(false)) << run.Defaults().size();
  UIDRIVER::PressKey(run.Wizard, VK_RETURN);
  EXPECT_EQ(run.Stayed(), LICENSE);
  UIDRIVER::PressKey(run.Wizard, VK_SPACE);
  EXPECT_TRUE(run.AgreementBecomes(true)) << run.Defaults().size();
  // Enter now goes on.
  UIDRIVER::PressKey(run.Wizard, VK_RETURN);
  run.Heading = UIDRIVER::WaitForTextChange(run.Wizard, IDC_WIZARD_HEADING, LICENSE, TIMEOUT);
  ASSERT_EQ(run.Heading, DIRECTORY);
  // Back: the page starts unticked again; leaving it with Back leaves Next usable on the page before.
  ASSERT_EQ(run.Go(IDC_WIZARD_BACK), LICENSE);
  EXPECT_FALSE(run.Checked(IDC_LICENSE_AGREE));
  EXPECT_FALSE(run.Enabled(IDC_WIZARD_NEXT));
  ASSERT_EQ(run.Go(IDC_WIZARD_BACK), WELCOME);
  EXPECT_TRUE(run.Enabled(IDC_WIZARD_NEXT));
  EXPECT_EQ(run.Go(IDC_WIZARD_NEXT), LICENSE);
}

TEST(Licence, GermanPage) {
  NATION nation(94);
  LICENCERUN run("GER", {});
  ASSERT_EQ(run.Go(IDC_WIZARD_NEXT), "Lizenzvereinbarung");
  EXPECT_EQ(GetText(Control(run.Page(), IDC_LICENSE_PRINT)), "&Drucken...");
  EXPECT_FALSE(run.Enabled(IDC_WIZARD_NEXT));
  EXPECT_TRUE(run.Shot("licence-german.png"));
}

struct SKIPCASE {
  const char *Name;
  std::string Options;
  std::string Cfg;
  bool Shown;
  bool Ticked;
};

void PrintTo(const SKIPCASE &c, std::ostream *out) { *out << c.Name; }

class LicenceSkip : public ::testing::TestWithParam<SKIPCASE> {};

// Forward from the page before and back from the page after: the page is shown both ways or neither.
TEST_P(LicenceSkip, BothDirections) {
  const SKIPCASE &c = GetParam();
  NATION nation(244);
  LICENCERUN run("ENGL", {}, c.Options, c.Cfg);
  ASSERT_EQ(run.Heading, WELCOME);
  if (!c.Shown) {
    ASSERT_EQ(run.Go(IDC_WIZARD_NEXT), DIRECTORY);
    EXPECT_EQ(run.Go(IDC_WIZARD_BACK), WELCOME);
    return;
  }
  ASSERT_EQ(run.Go(IDC_WIZARD_NEXT), LICENSE);
  EXPECT_EQ(run.Checked(IDC_LICENSE_AGREE), c.Ticked);
  EXPECT_EQ(run.Enabled(IDC_WIZARD_NEXT), c.Ticked);
  EXPECT_EQ(run.Defaults(), c.Ticked ? std::vector<int>{IDC_WIZARD_NEXT} : std::vector<int>{});
  if (!c.Ticked) {
    ASSERT_TRUE(UIDRIVER::SetCheck(run.Wizard, IDC_LICENSE_AGREE, true));
  }
  ASSERT_EQ(run.Go(IDC_WIZARD_NEXT), DIRECTORY);
  EXPECT_EQ(run.Go(IDC_WIZARD_BACK), LICENSE);
}

const std::string CFG = SETUPCFG;
INSTANTIATE_TEST_SUITE_P(
    Cases, LicenceSkip,
    ::testing::Values(SKIPCASE{"NewInstall", "/TYPE:0", CFG, true, false},
                      SKIPCASE{"RepairInstall", "/TYPE:1", CFG, false, false},
                      SKIPCASE{"UpdateInstall", "/TYPE:2", CFG, true, false},
                      SKIPCASE{"AgreedBeforehand", "", CFG + "InstallLicenseAgree=1\r\n", true, true},
                      SKIPCASE{"SkipWithoutAgreement", "", CFG + "InstallSkipLicense=1\r\n", true, false},
                      SKIPCASE{"SkipAgreed", "", CFG + "InstallSkipLicense=1\r\nInstallLicenseAgree=1\r\n", false,
                               false}),
    TESTSUPPORT::CASENAME());

// What the test printer made of a document, once the spooler has written all of it.
TESTSUPPORT::PSDOCUMENT WaitForDocument(const TESTSUPPORT::PRINTOUT &printout) {
  for (int i = 0; i < 100; i++) {
    if (printout.Printed() && TESTSUPPORT::ReadFile(printout.Path()).find("%%EOF") != std::string::npos)
      return printout.Document();
    Sleep(100);
  }
  return TESTSUPPORT::PSDOCUMENT();
}

// The same text printed here as the page prints it: the layout the program computes from its cell.
struct EXPECTEDPRINT {
  int Pages = 0;
  std::vector<std::string> FirstPage;
  RECT Frame = {};
  SIZE Cell = {};
};

EXPECTEDPRINT PrintHere(const std::string &text) {
  TESTSUPPORT::PRINTOUT printout;
  PRINTER printer;
  EXPECTEDPRINT expected;
  if (!printer.PrinterDialog(nullptr, nullptr, nullptr, -1, nullptr, TRUE, FALSE, nullptr))
    return expected;
  printer.SetFont("Courier New", 12, FALSE, FALSE, FALSE, 1252);
  printer.SetMargins(25, 25, 15, 20);
  printer.StartDoc("ORDER", FALSE);
  printer.NewPage();
  expected.Cell = printer.GetCharSize();
  expected.Frame = printer.GetMargins();
  printer.WriteText(text.c_str());
  printer.EndDoc();
  expected.Pages = printer.GetPageCount();
  TESTSUPPORT::PSDOCUMENT document = WaitForDocument(printout);
  if (!document.PageGlyphs.empty())
    expected.FirstPage = TESTSUPPORT::PageLines(document.PageGlyphs[0], expected.Frame.left, expected.Frame.top,
                                                expected.Cell.cx, expected.Cell.cy);
  return expected;
}

TEST(LicencePrint, OkPrintsTheTextCancelNothingTwiceTwoDocuments) {
  NATION nation(244);
  LICENCERUN run("ENGL", {});
  ASSERT_EQ(run.Go(IDC_WIZARD_NEXT), LICENSE);
  EXPECTEDPRINT expected = PrintHere(run.Text(IDC_LICENSE_TEXT));
  ASSERT_GT(expected.Pages, 1) << "the built-in text fills more than a page";
  TESTSUPPORT::PRINTOUT printout;
  // Cancel prints nothing.
  ASSERT_TRUE(run.Print(IDCANCEL));
  Sleep(1500);
  EXPECT_FALSE(printout.Printed());
  // OK prints the licence: one document named ORDER, laid out as computed.
  ASSERT_TRUE(run.Print(IDOK));
  TESTSUPPORT::PSDOCUMENT document = WaitForDocument(printout);
  EXPECT_EQ(document.Title, "ORDER");
  EXPECT_EQ(document.Pages, expected.Pages);
  ASSERT_EQ(document.PageGlyphs.size(), static_cast<size_t>(expected.Pages));
  std::vector<std::string> first = TESTSUPPORT::PageLines(document.PageGlyphs[0], expected.Frame.left,
                                                          expected.Frame.top, expected.Cell.cx, expected.Cell.cy);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first[0], ENGLISH_FIRST);
  EXPECT_EQ(first, expected.FirstPage);
  // A second print from the same page makes a second document, without a report in between.
  ASSERT_TRUE(DeleteFileA(printout.Path().c_str()));
  ASSERT_TRUE(run.Print(IDOK));
  TESTSUPPORT::PSDOCUMENT again = WaitForDocument(printout);
  EXPECT_EQ(again.Title, "ORDER");
  EXPECT_EQ(again.Pages, expected.Pages);
  EXPECT_FALSE(run.Reported());
  // The page goes on as before.
  EXPECT_EQ(run.Text(IDC_WIZARD_HEADING), LICENSE);
  ASSERT_TRUE(UIDRIVER::SetCheck(run.Wizard, IDC_LICENSE_AGREE, true));
  EXPECT_EQ(run.Go(IDC_WIZARD_NEXT), DIRECTORY);
}

} // namespace
