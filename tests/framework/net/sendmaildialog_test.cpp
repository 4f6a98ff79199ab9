// The mail send dialog in a program of its own (tools/maildialog), driven as a user would: English and
// German texts, the boxes and their owners, a failure followed by a success, and a text too short.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/support/mailserver.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

namespace {

// Control ids of the dialog; IDCANCEL is the standard id 2, the button the comments call button 2.
const int IDC_RECEIVER = 1001, IDC_SENDER = 1002, IDC_SUBJECT = 1003, IDC_BODY = 1004, IDC_STATUS = 1005,
          IDC_SEND = 1009;

// The texts the dialog is expected to show in one language; Switch is the command-line option that
// selects it, and Name goes into the caption and the screenshot names.
struct LANGUAGE {
  const char *Name;
  const char *Switch;
  const char *Cancel;
  const char *ConnectTitle;
  const char *ConnectText;
  const char *Sent;
  const char *Error;
  const char *ErrorBox;
  const char *Done;
};

const LANGUAGE ENGLISH = {"english",
                          "/LANG:ENGL",
                          "Cancel",
                          "Internet Connection",
                          "Please press OK when an Internet connection is available",
                          "Your mail has been sent. Thank you!",
                          "Error: ",
                          "An error occurred (",
                          "Done"};
const LANGUAGE GERMAN = {"german",
                         "/LANG:GER",
                         "Abbruch",
                         "Internet Verbindung",
                         "Bitte klicken Sie auf OK, wenn Sie eine Internetverbindung hergestellt haben.",
                         "Die eMail wurde verschickt. Vielen Dank!",
                         "Fehler: ",
                         "Es ist ein Fehler aufgetreten (",
                         "Fertig"};

// Screenshots go to the folder named by ORLIX_SCREENSHOT_DIR, as name.png.
std::string Shot(const std::string &name) { return TESTSUPPORT::Env("ORLIX_SCREENSHOT_DIR") + "\\" + name + ".png"; }

// The dialog program, started with a mail for server; ended when the test is over.
class DIALOGRUN {
public:
  DIALOGRUN(const std::string &server, const std::string &subject, const std::string &body, const LANGUAGE &language)
      : Caption(std::string("Feedback ") + language.Name), Result(Folder.File("result.txt")) {
    // Arguments after "dialog": server, receiver, sender, subject, body, caption, result file and
    // language switch; those that may hold blanks are quoted.
    std::string command = "\"" + TESTSUPPORT::Env("ORLIX_TOOLS_DIR") + "\\maildialog.exe\" dialog " + server +
                          " feedback@orlix.test \"user@orlix.test\" \"" + subject + "\" \"" + body + "\" \"" + Caption +
                          "\" \"" + Result + "\" " + language.Switch;
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    // CreateProcessA may change the command buffer, so it gets the string's own characters rather
    // than c_str(). If it fails, Process stays zeroed and Dialog stays null, which each test
    // checks with ASSERT_NE.
    CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &Process);
    // #32770 is the window class of standard dialogs; the process id keeps another test's dialog
    // with the same caption from matching, and the wait lasts up to 20 s.
    Dialog = UIDRIVER::WaitForWindow(Caption.c_str(), "#32770", Process.dwProcessId, 20000);
  }
  ~DIALOGRUN() {
    // A dialog still running when the test ends is ended with code 99, the same code Close reports
    // when the program does not exit in time.
    if (WaitForSingleObject(Process.hProcess, 0) == WAIT_TIMEOUT)
      TerminateProcess(Process.hProcess, 99);
    CloseHandle(Process.hProcess);
    CloseHandle(Process.hThread);
  }
  // Copies are refused because each copy would close the same process and thread handles.
  DIALOGRUN(const DIALOGRUN &) = delete;
  DIALOGRUN &operator=(const DIALOGRUN &) = delete;

  std::string Text(int id) { return UIDRIVER::GetText(UIDRIVER::Control(Dialog, id)); }
  bool Enabled(int id) { return IsWindowEnabled(UIDRIVER::Control(Dialog, id)) != FALSE; }
  // Answers the next box of the dialog, which must have that title, once it is gone; its text, or ""
  // when none came. The box belongs to the dialog, which it keeps from being used meanwhile.
  std::string AnswerBox(const std::string &title, const char *screenshot) {
    // A null box returns "", which then fails the caller's comparison with the expected text.
    HWND box = UIDRIVER::WaitForMessageBox(Dialog, 20000);
    if (!box)
      return std::string();
    EXPECT_EQ(UIDRIVER::GetText(box), title);
    if (screenshot)
      UIDRIVER::SaveScreenshot(box, Shot(screenshot).c_str());
    // Presses OK and takes the box's text; the loop then waits up to 100 × 50 ms = 5 s for the box
    // to vanish, so the next AnswerBox does not find the same box again.
    std::string text = UIDRIVER::AnswerMessageBox(box, IDOK);
    for (int i = 0; i < 100 && IsWindow(box); i++)
      Sleep(50);
    return text;
  }
  // Presses Send and confirms the connection box; the box's text.
  std::string SendAndConfirm(const LANGUAGE &language, const char *screenshot = nullptr) {
    UIDRIVER::Click(Dialog, IDC_SEND);
    return AnswerBox(language.ConnectTitle, screenshot);
  }
  // Answers the box that reports the outcome; its text.
  std::string Outcome(const char *screenshot = nullptr) { return AnswerBox(Caption, screenshot); }
  // The send action has ended once it enables button 2 again.
  void WaitUntilIdle() {
    // Cancel is disabled while a send runs; gives up after 100 × 50 ms = 5 s.
    for (int i = 0; i < 100 && !Enabled(IDCANCEL); i++)
      Sleep(50);
  }
  // Closes with button 2; the exit code (the mail's Sent).
  int Close() {
    // The click would be lost on a disabled Cancel button, so the send must have ended first.
    WaitUntilIdle();
    UIDRIVER::Click(Dialog, IDCANCEL);
    // Stays 99 when the program has not exited within 20 s.
    DWORD code = 99;
    if (WaitForSingleObject(Process.hProcess, 20000) == WAIT_OBJECT_0)
      GetExitCodeProcess(Process.hProcess, &code);
    return static_cast<int>(code);
  }
  // The result file holds key=value lines ending in \r\n. For "subject=edited subject\r\n" the
  // value starts strlen("subject") + 1 characters after the match; a last line without \r\n yields
  // an npos-based length, and substr then takes the rest of the file.
  std::string Recorded(const char *key) {
    std::string text = TESTSUPPORT::ReadFile(Result);
    size_t at = text.find(std::string(key) + "=");
    return at == std::string::npos ? std::string()
                                   : text.substr(at + strlen(key) + 1, text.find("\r\n", at) - at - strlen(key) - 1);
  }

  TESTSUPPORT::TEMPFOLDER Folder;
  std::string Caption;
  std::string Result;
  PROCESS_INFORMATION Process = {};
  HWND Dialog = nullptr;
};

class SendDialog : public ::testing::TestWithParam<const LANGUAGE *> {};

TEST_P(SendDialog, SendsTheEditedMailAndSaysSo) {
  const LANGUAGE &language = *GetParam();
  std::string token = MAILTEST::UniqueToken(language.Name);
  DIALOGRUN run(MAILTEST::ServerAddress(), "first subject", "Why I leave: " + token, language);
  ASSERT_NE(run.Dialog, nullptr);
  // Owned by the program's window, which it keeps disabled while it runs.
  HWND owner = GetWindow(run.Dialog, GW_OWNER);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(UIDRIVER::GetText(owner), "Mail dialog owner");
  EXPECT_FALSE(IsWindowEnabled(owner));
  EXPECT_EQ(run.Text(IDC_RECEIVER), "feedback@orlix.test");
  // The receiver cannot be edited; ES_WANTRETURN lets Enter start a new line in the body instead
  // of pressing the default button.
  EXPECT_TRUE(GetWindowLongA(UIDRIVER::Control(run.Dialog, IDC_RECEIVER), GWL_STYLE) & ES_READONLY);
  EXPECT_TRUE(GetWindowLongA(UIDRIVER::Control(run.Dialog, IDC_BODY), GWL_STYLE) & ES_WANTRETURN);
  EXPECT_EQ(run.Text(IDCANCEL), language.Cancel);
  // Other tests' programs may hold the activation; the focus shows once the dialog is active.
  EXPECT_TRUE(UIDRIVER::Activate(run.Dialog));
  // The body holds the initial focus.
  EXPECT_EQ(UIDRIVER::FocusedControl(run.Dialog), UIDRIVER::Control(run.Dialog, IDC_BODY));
  UIDRIVER::TypeText(run.Dialog, IDC_SENDER, "edited@orlix.test");
  UIDRIVER::TypeText(run.Dialog, IDC_SUBJECT, "edited subject");
  UIDRIVER::SaveScreenshot(run.Dialog, Shot(std::string("mail-dialog-") + language.Name).c_str());
  // Send first shows the connection box; confirming it starts the send, whose result box follows.
  EXPECT_EQ(run.SendAndConfirm(language, (std::string("mail-connect-") + language.Name).c_str()), language.ConnectText);
  EXPECT_EQ(run.Outcome((std::string("mail-sent-") + language.Name).c_str()), language.Sent);
  run.WaitUntilIdle();
  EXPECT_EQ(run.Text(IDC_STATUS), language.Sent);
  EXPECT_EQ(run.Text(IDCANCEL), language.Done);
  // After a success Send stays disabled and Cancel reads Done, so the mail cannot be sent twice.
  EXPECT_FALSE(run.Enabled(IDC_SEND));
  EXPECT_TRUE(run.Enabled(IDCANCEL));
  UIDRIVER::SaveScreenshot(run.Dialog, Shot(std::string("mail-dialog-sent-") + language.Name).c_str());
  // Exit code 1 means the mail was sent; the server must have recorded exactly that one mail, with
  // the edited sender and subject.
  EXPECT_EQ(run.Close(), 1);
  std::vector<MAILTEST::RECORD> records = MAILTEST::Recorded(token);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Sender, "edited@orlix.test");
  EXPECT_NE(records[0].Data.find("\r\nSubject: edited subject\r\n"), std::string::npos);
  EXPECT_EQ(run.Recorded("subject"), "edited subject");
}

// Test names end in the language's Name, such as english or german.
INSTANTIATE_TEST_SUITE_P(Languages, SendDialog, ::testing::Values(&ENGLISH, &GERMAN),
                         [](const ::testing::TestParamInfo<const LANGUAGE *> &info) {
                           return std::string(info.param->Name);
                         });

TEST(SendDialogFailure, ShowsTheReasonAndTheSecondTrySucceeds) {
  // The test expects the scripted peer named everyother to refuse the first try with 451 and to
  // accept the second.
  DIALOGRUN run(MAILTEST::PeerAddress("everyother"), "retry", "Text long enough", ENGLISH);
  ASSERT_NE(run.Dialog, nullptr);
  EXPECT_EQ(run.SendAndConfirm(ENGLISH), ENGLISH.ConnectText);
  std::string error = run.Outcome("mail-error-english");
  run.WaitUntilIdle();
  // Position 0 means the box text begins with the prefix, for example "An error occurred (451
  // 4.3.0 Try again later)".
  EXPECT_EQ(error.find(std::string(ENGLISH.ErrorBox) + "451 4.3.0 Try again later)"), 0u) << error;
  EXPECT_EQ(run.Text(IDC_STATUS), "Error: 451 4.3.0 Try again later");
  // After a failure Send stays enabled so the user can try again.
  EXPECT_TRUE(run.Enabled(IDC_SEND));
  EXPECT_EQ(run.Text(IDCANCEL), ENGLISH.Done);
  UIDRIVER::SaveScreenshot(run.Dialog, Shot("mail-dialog-error-english").c_str());
  EXPECT_EQ(run.SendAndConfirm(ENGLISH), ENGLISH.ConnectText);
  EXPECT_EQ(run.Outcome(), ENGLISH.Sent);
  EXPECT_EQ(run.Close(), 1);
}

TEST(SendDialogShortText, SendsNothingAndLeavesOnlyDone) {
  // A body of 3 characters ("abc") is too short: pressing Send gives no box, and the program exits
  // with 0.
  DIALOGRUN run(MAILTEST::ServerAddress(), "short", "abc", ENGLISH);
  ASSERT_NE(run.Dialog, nullptr);
  UIDRIVER::Click(run.Dialog, IDC_SEND);
  // Gives the dialog time to react to the click; without it, WaitUntilIdle could return at once
  // while Cancel is still enabled from before.
  Sleep(200);
  run.WaitUntilIdle();
  EXPECT_EQ(run.Text(IDCANCEL), ENGLISH.Done);
  EXPECT_FALSE(run.Enabled(IDC_SEND));
  EXPECT_EQ(UIDRIVER::WaitForMessageBox(run.Dialog, 1000), nullptr);
  EXPECT_EQ(run.Close(), 0);
}

} // namespace
