// The wizard's navigation over step tables and page results, on the real wizard window of the shipped
// language texts: pages that return scripted results, the cancel question answered from a second thread.
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "framework/app/approot.h"
#include "framework/os/osys_win32.h"
#include "lang/resource_ids.h"
#include "setup/setupdialog.h"
#include "tests/support/casename.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"
#include "tools/wizardrun/wizardrun_ids.h"

namespace {

struct EVENT {
  int Event;
  int Step;
  int Last; // hookdata for event 5, the page result for event 6
  bool operator==(const EVENT &other) const {
    return Event == other.Event && Step == other.Step && Last == other.Last;
  }
};

std::ostream &operator<<(std::ostream &out, const EVENT &e) { return out << e.Event << "/" << e.Step << "/" << e.Last; }

std::vector<EVENT> Events;
std::vector<int> Results;
size_t NextResult;

int __stdcall RecordEvent(int32_t event, int32_t step, intptr_t wizard, intptr_t page, intptr_t, void *last) {
  EXPECT_TRUE(IsWindow(reinterpret_cast<HWND>(wizard)));
  EXPECT_TRUE(IsWindow(reinterpret_cast<HWND>(page)));
  Events.push_back({event, step, static_cast<int>(reinterpret_cast<intptr_t>(last))});
  return 1;
}

// A page that returns the next scripted result without waiting for the user.
int ScriptedPage(SETUPDIALOGBOX *, DATADIALOG *) { return NextResult < Results.size() ? Results[NextResult++] : 0; }

class WIZARDTEST : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    std::string program = TESTSUPPORT::Env("ORLIX_TOOLS_DIR") + "\\wizardrun.exe";
    AppInit(program.c_str(), "wizardrun", "1.00", nullptr);
  }
  void SetUp() override {
    Events.clear();
    NextResult = 0;
  }
  // A table of steps with these ids, each a scripted page; the spare records behind them are zero.
  static std::vector<SETUPSTEP> Table(const std::vector<int> &ids, SETUPSTEPCALLBACK callback = ScriptedPage) {
    std::vector<SETUPSTEP> steps;
    for (int id : ids)
      steps.push_back({id, IDS_WELCOME_HEADING, IDS_WELCOME_DESCRIPTION, IDD_TESTPAGE_DONE, 0, callback, 10 + id});
    steps.resize(ids.size() + 4, SETUPSTEP{0, 0, 0, 0, 0, nullptr, 0});
    return steps;
  }
  TESTSUPPORT::INFOLDER Folder;
};

// Answers every cancel question the wizard asks with the next of answers, in order.
std::thread AnswerQuestions(HWND wizard, std::vector<int> answers, std::vector<std::string> *asked) {
  return std::thread([wizard, answers, asked] {
    for (int answer : answers) {
      HWND box = UIDRIVER::WaitForMessageBox(wizard, 5000);
      if (!box)
        return;
      std::string caption = UIDRIVER::GetText(box);
      asked->push_back(caption + "|" + UIDRIVER::AnswerMessageBox(box, answer));
      UIDRIVER::WaitForClose(box, 5000);
    }
  });
}

struct NAVCASE {
  const char *Name;
  std::vector<int> Steps;
  std::vector<int> Results;
  std::vector<int> Answers; // of the cancel questions, in order
  std::vector<int> Visits;  // the steps shown, in order
  int Finished;
};

class Navigation : public WIZARDTEST, public ::testing::WithParamInterface<NAVCASE> {};

TEST_P(Navigation, VisitsAndHookEvents) {
  const NAVCASE &c = GetParam();
  Results = c.Results;
  std::vector<SETUPSTEP> steps = Table(c.Steps);
  SETUPDIALOGBOX wizard("Navigation", "Go on?", 0, -1);
  wizard.fpStepHook = RecordEvent;
  std::vector<std::string> asked;
  std::thread answers = AnswerQuestions(wizard.Hwnd(), c.Answers, &asked);
  int finished = wizard.RunSteps(steps.data(), 7);
  answers.join();
  EXPECT_EQ(finished, c.Finished);
  ASSERT_EQ(asked.size(), c.Answers.size());
  for (const std::string &question : asked)
    EXPECT_EQ(question, "Navigation|Go on?");
  std::vector<EVENT> expected;
  for (size_t i = 0; i < c.Visits.size(); i++) {
    expected.push_back({SETUPHOOK_EVENT_BEFOREPAGE, c.Visits[i], 10 + c.Visits[i]});
    expected.push_back({SETUPHOOK_EVENT_AFTERPAGE, c.Visits[i], c.Results[i]});
  }
  EXPECT_EQ(Events, expected);
}

const int NEXT = SETUPDIALOG_NEXT, BACK = SETUPDIALOG_BACK, SKIP = SETUPDIALOG_SKIP;

INSTANTIATE_TEST_SUITE_P(
    Tables, Navigation,
    ::testing::Values(
        NAVCASE{"straight", {1, 2, 7}, {NEXT, NEXT, 0}, {}, {1, 2, 7}, 1},
        NAVCASE{"skipped_both_ways", {1, 2, 7}, {NEXT, SKIP, BACK, SKIP, NEXT, SKIP, 0}, {}, {1, 2, 7, 2, 1, 2, 7}, 1},
        NAVCASE{"other_result_shows_again", {1, 7}, {5, NEXT, 0}, {}, {1, 1, 7}, 1},
        NAVCASE{"cancel_yes_then_no", {1, 2, 7}, {NEXT, 0, 0}, {IDYES, IDNO}, {1, 2, 2}, 0},
        NAVCASE{"skip_after_cancel_asks_again", {1, 2, 7}, {0, SKIP}, {IDYES, IDNO}, {1, 1}, 0},
        NAVCASE{"one_step_table", {7}, {0}, {}, {7}, 1}),
    TESTSUPPORT::CASENAME());

TEST_F(WIZARDTEST, BackOnTheFirstStepIsReportedAndStays) {
  Results = {BACK, NEXT, 0};
  std::vector<SETUPSTEP> steps = Table({1, 7});
  SETUPDIALOGBOX wizard("Back", "Go on?", 0, -1);
  wizard.fpStepHook = RecordEvent;
  EXPECT_EQ(wizard.RunSteps(steps.data(), 7), 1);
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("FALSE"), 1);
  ASSERT_EQ(Events.size(), 6u);
  EXPECT_EQ(Events[2], (EVENT{SETUPHOOK_EVENT_BEFOREPAGE, 1, 11}));
}

TEST_F(WIZARDTEST, RunningPastTheTableEndsUnfinished) {
  Results = {NEXT, NEXT};
  std::vector<SETUPSTEP> steps = Table({1, 2});
  SETUPDIALOGBOX wizard("Past", "Go on?", 0, -1);
  EXPECT_EQ(wizard.RunSteps(steps.data(), 7), 0);
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("steps[step].idstep!=0"), 1);
}

struct BUTTONS {
  bool BackVisible, NextVisible, NextDefault, CancelDefault;
  std::string Cancel;
};

std::vector<BUTTONS> Seen;

BUTTONS ReadButtons(HWND wizard) {
  auto style = [wizard](int id) { return GetWindowLongA(GetDlgItem(wizard, id), GWL_STYLE); };
  return {(style(IDC_WIZARD_BACK) & WS_VISIBLE) != 0, (style(IDC_WIZARD_NEXT) & WS_VISIBLE) != 0,
          (style(IDC_WIZARD_NEXT) & BS_TYPEMASK) == BS_DEFPUSHBUTTON,
          (style(IDC_WIZARD_CANCEL) & BS_TYPEMASK) == BS_DEFPUSHBUTTON,
          UIDRIVER::GetText(GetDlgItem(wizard, IDC_WIZARD_CANCEL))};
}

int RecordingPage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  Seen.push_back(ReadButtons(wizard->Hwnd()));
  return ScriptedPage(wizard, page);
}

// First, middle and final step; a page left with Back from the final step gets the buttons back.
TEST_F(WIZARDTEST, ButtonsOfFirstMiddleAndFinalSteps) {
  Seen.clear();
  Results = {NEXT, NEXT, BACK, NEXT, 0};
  std::vector<SETUPSTEP> steps = Table({1, 2, 7}, RecordingPage);
  SETUPDIALOGBOX wizard("Buttons", "Go on?", 0, -1);
  EXPECT_EQ(wizard.RunSteps(steps.data(), 7), 1);
  std::string cancel = OSYS::GetStringFromResource(IDS_WIZARD_FINISH).Ptr();
  ASSERT_EQ(Seen.size(), 5u);
  const BUTTONS first = Seen[0], middle = Seen[1], last = Seen[2], again = Seen[3];
  EXPECT_FALSE(first.BackVisible);
  EXPECT_TRUE(first.NextVisible && first.NextDefault && !first.CancelDefault);
  EXPECT_EQ(first.Cancel, "Cancel");
  EXPECT_TRUE(middle.BackVisible && middle.NextVisible && middle.NextDefault);
  EXPECT_FALSE(last.BackVisible || last.NextVisible);
  EXPECT_TRUE(last.CancelDefault);
  EXPECT_EQ(last.Cancel, cancel);
  EXPECT_TRUE(again.BackVisible && again.NextDefault && !again.CancelDefault);
  EXPECT_EQ(again.Cancel, "Cancel");
}

// A page's worker hands the focus to a wizard button through the wizard: that button alone looks like the
// default, whichever buttons had the focus or the look before. Regression: the copy page gave Cancel the
// focus, drew Next as the default itself once the copy was done, and both looked like the default.
int FocusingPage(SETUPDIALOGBOX *wizard, DATADIALOG *page) {
  HWND window = wizard->Hwnd();
  SendMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(window, IDC_WIZARD_CANCEL)), TRUE);
  SendDlgItemMessageA(window, IDC_WIZARD_NEXT, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  SendMessageA(window, SETUPDIALOG_MSG_FOCUS, IDC_WIZARD_NEXT, 0);
  Seen.push_back(ReadButtons(window));
  return ScriptedPage(wizard, page);
}

// Runs a wizard of the final step alone, shown by the page of steps, which finishes it at once.
void RunTheFinalStepAlone(const char *title, std::vector<SETUPSTEP> steps) {
  Seen.clear();
  Results = {0};
  SETUPDIALOGBOX wizard(title, "Go on?", 0, -1);
  EXPECT_EQ(wizard.RunSteps(steps.data(), 7), 1);
  ASSERT_EQ(Seen.size(), 1u);
}

TEST_F(WIZARDTEST, TheFocusMessageMakesTheOneDefaultButton) {
  ASSERT_NO_FATAL_FAILURE(RunTheFinalStepAlone("Focus", Table({7}, FocusingPage)));
  EXPECT_TRUE(Seen[0].NextDefault);
  EXPECT_FALSE(Seen[0].CancelDefault);
}

TEST_F(WIZARDTEST, OneStepTableKeepsTheCancelLabel) {
  ASSERT_NO_FATAL_FAILURE(RunTheFinalStepAlone("One", Table({7}, RecordingPage)));
  EXPECT_FALSE(Seen[0].BackVisible);
  EXPECT_TRUE(Seen[0].NextVisible);
  EXPECT_EQ(Seen[0].Cancel, "Cancel");
}

int RunningPage(SETUPDIALOGBOX *wizard, DATADIALOG *) { return wizard->RunPage(); }

// The system's close command arrives as Cancel: on the final step that is Finish.
TEST_F(WIZARDTEST, ClosingOnTheFinalStepFinishes) {
  std::vector<SETUPSTEP> steps = Table({7}, RunningPage);
  SETUPDIALOGBOX wizard("Close", "Go on?", 0, -1);
  HWND window = wizard.Hwnd();
  std::thread closer([window] {
    if (UIDRIVER::WaitForEnabled(window, IDC_WIZARD_CANCEL, 5000) && IsWindowVisible(window))
      UIDRIVER::PressAltF4(window);
  });
  EXPECT_EQ(wizard.RunSteps(steps.data(), 7), 1);
  closer.join();
}

int DestroyingPage(SETUPDIALOGBOX *wizard, DATADIALOG *) {
  DestroyWindow(wizard->Hwnd());
  return wizard->RunPage();
}

// Nothing is left to show or ask: no page loop waits for a window that is gone, no question is asked.
TEST_F(WIZARDTEST, DestroyedWizardEndsTheSteps) {
  std::vector<SETUPSTEP> steps = Table({1, 7}, DestroyingPage);
  SETUPDIALOGBOX wizard("Destroyed", "Go on?", 0, -1);
  EXPECT_EQ(wizard.RunSteps(steps.data(), 7), 0);
}

LOGFONTA FontOf(HWND window, int id) {
  LOGFONTA font = {};
  GetObjectA(reinterpret_cast<HGDIOBJ>(SendDlgItemMessageA(window, id, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font;
}

// The heading in Arial bold of 9 points on the display; the description likewise in the size asked for.
TEST_F(WIZARDTEST, HeaderTextsAreArialBoldInPoints) {
  SETUPDIALOGBOX wizard("Fonts", "Go on?", 0, 11);
  wizard.CreatePage(IDD_TESTPAGE_DONE, 0, "Heading", "Description");
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  for (const auto &expected : {std::make_pair(IDC_WIZARD_HEADING, 9), std::make_pair(IDC_WIZARD_DESCRIPTION, 11)}) {
    LOGFONTA font = FontOf(wizard.Hwnd(), expected.first);
    EXPECT_STREQ(font.lfFaceName, "Arial") << expected.first;
    EXPECT_EQ(font.lfWeight, FW_BOLD) << expected.first;
    EXPECT_EQ(font.lfHeight, -MulDiv(expected.second, dpi, 72)) << expected.first;
  }
  wizard.DestroyPage();
}

TEST_F(WIZARDTEST, LinesCloseTheHeaderAndSitAboveTheButtons) {
  SETUPDIALOGBOX wizard("Lines", "Go on?", 0, -1);
  WINDOW below(GetDlgItem(wizard.Hwnd(), IDC_WIZARD_LINEBELOWHEADER));
  WINDOW above(GetDlgItem(wizard.Hwnd(), IDC_WIZARD_LINEABOVEBUTTONS));
  RECT header = WINDOW(GetDlgItem(wizard.Hwnd(), IDC_WIZARD_HEADERBAND)).GetRect();
  RECT page = WINDOW(GetDlgItem(wizard.Hwnd(), IDC_WIZARD_PAGEAREA)).GetRect();
  RECT back = WINDOW(GetDlgItem(wizard.Hwnd(), IDC_WIZARD_BACK)).GetRect();
  EXPECT_STREQ(below.GetClassName().Ptr(), "OrLixWinClassHline3D");
  RECT line = below.GetRect();
  EXPECT_EQ(line.top, header.bottom - 1);
  EXPECT_EQ(line.right - line.left, header.right);
  EXPECT_EQ(line.bottom - line.top, 2);
  EXPECT_EQ(above.GetRect().top, page.bottom + (back.top - page.bottom) / 4);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(wizard.Hwnd(), IDC_WIZARD_HIDDEN)));
}

} // namespace
