// The wizard driven from outside as a person would drive it: a three-page wizard run (tools/wizardrun) on
// the shipped language texts, in English, in German and in languages that fall back to English.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "lang/resource_ids.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"
#include "tools/wizardrun/wizardrun_ids.h"

namespace {

using UIDRIVER::Control;
using UIDRIVER::GetText;

const int TIMEOUT = 10000;

std::string Screenshot(const char *name) { return TESTSUPPORT::Env("ORLIX_SCREENSHOT_DIR") + "\\" + name; }

// One run of wizardrun.exe with its event and result files in a fresh folder.
class WIZARDRUN {
public:
  explicit WIZARDRUN(const char *language) {
    std::string commandline = "\"" + TESTSUPPORT::Env("ORLIX_TOOLS_DIR") + "\\wizardrun.exe\" /LANG:" + language +
                              " /NOASSERT \"/EVENTS:" + Folder.File("events.txt") + "\" \"/RESULT:" +
                              Folder.File("result.txt") + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    CreateProcessA(nullptr, &commandline[0], nullptr, nullptr, FALSE, 0, nullptr, Folder.Path().c_str(), &startup,
                   &Process);
    Wizard = UIDRIVER::WaitForWindow(nullptr, "#32770", Process.dwProcessId, TIMEOUT);
  }
  ~WIZARDRUN() {
    if (Process.hProcess) {
      if (WaitForSingleObject(Process.hProcess, 5000) != WAIT_OBJECT_0)
        TerminateProcess(Process.hProcess, 99);
      CloseHandle(Process.hProcess);
      CloseHandle(Process.hThread);
    }
  }
  WIZARDRUN(const WIZARDRUN &) = delete;
  WIZARDRUN &operator=(const WIZARDRUN &) = delete;

  // The process's exit code: RunSteps' result.
  int ExitCode() {
    DWORD code = 99;
    if (WaitForSingleObject(Process.hProcess, TIMEOUT) == WAIT_OBJECT_0)
      GetExitCodeProcess(Process.hProcess, &code);
    return static_cast<int>(code);
  }
  std::string Events() const { return TESTSUPPORT::ReadFile(Folder.File("events.txt")); }
  std::string Result() const { return TESTSUPPORT::ReadFile(Folder.File("result.txt")); }
  // The heading once it differs from before (the next page is up).
  std::string NextHeading(const std::string &before) const {
    return UIDRIVER::WaitForTextChange(Wizard, IDC_WIZARD_HEADING, before, TIMEOUT);
  }
  std::string Text(int id) const { return GetText(Control(Wizard, id)); }
  bool Visible(int id) const { return IsWindowVisible(Control(Wizard, id)) != FALSE; }
  bool Enabled(int id) const { return IsWindowEnabled(Control(Wizard, id)) != FALSE; }
  bool Default(int id) const {
    return (GetWindowLongA(Control(Wizard, id), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  }
  bool Focused(int id) const { return UIDRIVER::FocusedControl(Wizard) == Control(Wizard, id); }
  bool Shot(const char *name) const { return UIDRIVER::SaveScreenshot(Wizard, Screenshot(name).c_str()); }

  HWND Wizard = nullptr;

private:
  TESTSUPPORT::TEMPFOLDER Folder;
  PROCESS_INFORMATION Process = {};
};

// The colour in picture at (dx, dy) from the top left corner of control id; dx, dy < 0 count from the
// right and bottom edges.
COLORREF PixelOf(const UIDRIVER::IMAGE &picture, HWND wizard, int id, int dx, int dy) {
  RECT rect = {};
  GetWindowRect(Control(wizard, id), &rect);
  return picture.Pixel(dx >= 0 ? rect.left + dx : rect.right + dx, dy >= 0 ? rect.top + dy : rect.bottom + dy);
}

bool WaitForText(HWND window, int id, const std::string &text) {
  for (int i = 0; i < 100; i++) {
    if (GetText(Control(window, id)) == text)
      return true;
    Sleep(50);
  }
  return false;
}

TEST(Wizard, EnglishRunFromFirstToFinalStep) {
  WIZARDRUN run("ENGL");
  ASSERT_TRUE(run.Wizard);
  EXPECT_EQ(GetText(run.Wizard), "Demo Notes Setup");
  // First step: Back hidden, Next the default, the focus on the page's field.
  ASSERT_EQ(run.NextHeading(""), "Welcome to ");
  EXPECT_FALSE(run.Visible(IDC_WIZARD_BACK));
  EXPECT_TRUE(run.Visible(IDC_WIZARD_NEXT) && run.Default(IDC_WIZARD_NEXT));
  EXPECT_EQ(run.Text(IDC_WIZARD_NEXT), "&Next >");
  EXPECT_EQ(run.Text(IDC_WIZARD_CANCEL), "Cancel");
  ASSERT_TRUE(UIDRIVER::Activate(run.Wizard));
  EXPECT_TRUE(run.Focused(IDC_TESTPAGE_NAME));
  // The header band is white around its texts and icon; the line below it is a shadow over a highlight.
  const COLORREF WHITE = RGB(255, 255, 255);
  UIDRIVER::IMAGE picture;
  ASSERT_TRUE(UIDRIVER::CaptureWindow(run.Wizard, &picture));
  EXPECT_EQ(PixelOf(picture, run.Wizard, IDC_WIZARD_HEADING, -2, 1), WHITE);
  EXPECT_EQ(PixelOf(picture, run.Wizard, IDC_WIZARD_DESCRIPTION, -2, -2), WHITE);
  EXPECT_EQ(PixelOf(picture, run.Wizard, IDC_WIZARD_HEADERICON, 2, 2), WHITE);
  EXPECT_EQ(PixelOf(picture, run.Wizard, IDC_WIZARD_HEADERBAND, 1, 1), WHITE);
  EXPECT_EQ(PixelOf(picture, run.Wizard, IDC_WIZARD_LINEBELOWHEADER, -10, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(PixelOf(picture, run.Wizard, IDC_WIZARD_LINEBELOWHEADER, -10, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(PixelOf(picture, run.Wizard, IDC_WIZARD_LINEABOVEBUTTONS, 10, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_TRUE(run.Shot("wizard-english-1-form.png"));
  ASSERT_TRUE(UIDRIVER::TypeKeys(run.Wizard, "Ada"));
  EXPECT_TRUE(WaitForText(run.Wizard, IDC_TESTPAGE_NAME, "Ada"));
  EXPECT_TRUE(UIDRIVER::SetCheck(run.Wizard, IDC_TESTPAGE_OPTION, true));
  // Enter acts as Next.
  UIDRIVER::PressKey(run.Wizard, VK_RETURN);
  ASSERT_EQ(run.NextHeading("Welcome to "), "Installing");
  // Middle step working with Cancel disabled: Escape and Alt+F4 do nothing.
  EXPECT_TRUE(run.Visible(IDC_WIZARD_BACK) && !run.Default(IDC_WIZARD_BACK));
  EXPECT_EQ(run.Text(IDC_WIZARD_BACK), "< &Back");
  EXPECT_TRUE(run.Default(IDC_WIZARD_NEXT));
  EXPECT_FALSE(run.Enabled(IDC_WIZARD_CANCEL));
  EXPECT_FALSE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_CANCEL));
  EXPECT_TRUE(run.Shot("wizard-english-2-busy.png"));
  UIDRIVER::PressKey(run.Wizard, VK_ESCAPE);
  UIDRIVER::PressAltF4(run.Wizard);
  EXPECT_EQ(UIDRIVER::WaitForTextChange(run.Wizard, IDC_WIZARD_HEADING, "Installing", 1000), "Installing")
      << "the page stayed";
  ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_NEXT));
  ASSERT_EQ(run.NextHeading("Installing"), "Setup Complete");
  // Final step: only Cancel, labelled Finish, the default and focused.
  EXPECT_FALSE(run.Visible(IDC_WIZARD_BACK) || run.Visible(IDC_WIZARD_NEXT));
  EXPECT_EQ(run.Text(IDC_WIZARD_CANCEL), "&Finish");
  ASSERT_TRUE(UIDRIVER::Activate(run.Wizard));
  EXPECT_TRUE(run.Default(IDC_WIZARD_CANCEL) && run.Focused(IDC_WIZARD_CANCEL));
  EXPECT_TRUE(run.Shot("wizard-english-3-finish.png"));
  UIDRIVER::PressKey(run.Wizard, VK_RETURN);
  EXPECT_TRUE(UIDRIVER::WaitForClose(run.Wizard, TIMEOUT));
  EXPECT_EQ(run.ExitCode(), 1);
  EXPECT_EQ(run.Events(), "5 1 0\n6 1 149\n5 2 0\n6 2 149\n5 7 0\n6 7 0\n");
  EXPECT_EQ(run.Result(), "name=Ada\noption=1\n");
}

// The cancel question carries the wizard's caption; Yes goes on with the same page, freshly created.
TEST(Wizard, GermanRunAsksBeforeCancellingAndClosingFinishes) {
  WIZARDRUN run("GER");
  ASSERT_TRUE(run.Wizard);
  EXPECT_EQ(GetText(run.Wizard), "Demo Notes Installation");
  ASSERT_EQ(run.NextHeading(""), "Willkommen bei ");
  EXPECT_EQ(run.Text(IDC_WIZARD_CANCEL), "Abbrechen");
  EXPECT_EQ(run.Text(IDC_WIZARD_NEXT), "&Weiter >");
  EXPECT_TRUE(run.Shot("wizard-german-1-form.png"));
  ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_CANCEL));
  HWND question = UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT);
  ASSERT_TRUE(question);
  EXPECT_EQ(GetText(question), "Demo Notes Installation");
  EXPECT_EQ(UIDRIVER::MessageBoxText(question).rfind("Die Installation ist noch nicht abgeschlossen.", 0), 0u);
  EXPECT_FALSE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_NEXT)) << "the wizard is disabled by the question";
  EXPECT_TRUE(UIDRIVER::SaveScreenshot(question, Screenshot("wizard-german-cancel-question.png").c_str()));
  UIDRIVER::AnswerMessageBox(question, IDYES);
  ASSERT_TRUE(UIDRIVER::WaitForClose(question, TIMEOUT));
  ASSERT_TRUE(UIDRIVER::WaitForEnabled(run.Wizard, IDC_WIZARD_NEXT, TIMEOUT));
  ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_NEXT));
  ASSERT_EQ(run.NextHeading("Willkommen bei ").rfind("Installation l", 0), 0u);
  EXPECT_TRUE(run.Shot("wizard-german-2-busy.png"));
  std::string busy = run.Text(IDC_WIZARD_HEADING);
  ASSERT_TRUE(UIDRIVER::Click(run.Wizard, IDC_WIZARD_NEXT));
  ASSERT_EQ(run.NextHeading(busy), "Installation abgeschlossen");
  EXPECT_EQ(run.Text(IDC_WIZARD_CANCEL), "&Fertig stellen");
  EXPECT_TRUE(run.Shot("wizard-german-3-finish.png"));
  // Closing the window on the final step counts as Finish.
  UIDRIVER::PressAltF4(run.Wizard);
  EXPECT_TRUE(UIDRIVER::WaitForClose(run.Wizard, TIMEOUT));
  EXPECT_EQ(run.ExitCode(), 1);
  EXPECT_EQ(run.Events(), "5 1 0\n6 1 0\n5 1 0\n6 1 149\n5 2 0\n6 2 149\n5 7 0\n6 7 0\n");
}

class Fallback : public ::testing::TestWithParam<const char *> {};

// No French or Hungarian module ships: the wizard runs in English; No to the cancel question ends it.
TEST_P(Fallback, RunsInEnglishAndCancels) {
  WIZARDRUN run(GetParam());
  ASSERT_TRUE(run.Wizard);
  ASSERT_EQ(run.NextHeading(""), "Welcome to ");
  EXPECT_EQ(run.Text(IDC_WIZARD_CANCEL), "Cancel");
  UIDRIVER::PressKey(run.Wizard, VK_ESCAPE);
  HWND question = UIDRIVER::WaitForMessageBox(run.Wizard, TIMEOUT);
  ASSERT_TRUE(question);
  UIDRIVER::AnswerMessageBox(question, IDNO);
  EXPECT_TRUE(UIDRIVER::WaitForClose(run.Wizard, TIMEOUT));
  EXPECT_EQ(run.ExitCode(), 0);
  EXPECT_EQ(run.Events(), "5 1 0\n6 1 0\n");
}

INSTANTIATE_TEST_SUITE_P(Languages, Fallback, ::testing::Values("FRENCH", "HUNGARIAN"));

} // namespace
