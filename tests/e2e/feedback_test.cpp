// The uninstall's feedback page of the real setup.exe, driven from outside and mailing to the test run's
// real mail server: Send follows the text, the mail the server receives in English and German, the send
// dialog owned by the wizard, a fresh mail on every press, a failure and its retry, and settings that name
// no address.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "lang/resource_ids.h"
#include "setup/feedbackpage.h"
#include "tests/e2e/setuprun.h"
#include "tests/support/casename.h"
#include "tests/support/mailserver.h"
#include "tests/support/testproduct.h"
#include "tools/uidriver/uidriver.h"

namespace {

using UIDRIVER::Control;
using UIDRIVER::GetText;

const int TIMEOUT = 20000;

struct LANGUAGE {
  const char *Name;
  const char *Switch;
  const char *Heading;
  const char *Caption;
  const char *ConnectTitle;
  const char *Sent;
};

const LANGUAGE ENGLISH = {"english", "/LANG:ENGL", "Feedback", "Send Feedback", "Internet Connection",
                          "Your mail has been sent. Thank you!"};
const LANGUAGE GERMAN = {"german", "/LANG:GER", "R\xfc" "ckmeldung", "R\xfc" "ckmeldung senden", "Internet Verbindung",
                         "Die eMail wurde verschickt. Vielen Dank!"};

std::string Shot(const std::string &name) { return TESTSUPPORT::Env("ORLIX_SCREENSHOT_DIR") + "\\" + name + ".png"; }

// The send dialog of the page, found by its title.
class MAILDIALOG {
public:
  MAILDIALOG(HWND dialog) : Dialog(dialog) {}
  std::string Text(int id) const { return GetText(Control(Dialog, id)); }
  // Presses Send, confirms the connection box and answers the outcome box; the outcome's text.
  std::string Send(const LANGUAGE &language) {
    UIDRIVER::Click(Dialog, IDC_MAIL_SEND);
    HWND connect = UIDRIVER::WaitForMessageBox(Dialog, TIMEOUT);
    if (!connect)
      return "<no connection box>";
    EXPECT_EQ(GetText(connect), language.ConnectTitle);
    UIDRIVER::AnswerMessageBox(connect, IDOK);
    UIDRIVER::WaitForClose(connect, TIMEOUT);
    HWND outcome = UIDRIVER::WaitForMessageBox(Dialog, TIMEOUT);
    if (!outcome)
      return "<no outcome box>";
    std::string text = UIDRIVER::AnswerMessageBox(outcome, IDOK);
    UIDRIVER::WaitForClose(outcome, TIMEOUT);
    UIDRIVER::WaitForEnabled(Dialog, IDCANCEL, TIMEOUT);
    return text;
  }
  bool Close() { return UIDRIVER::Click(Dialog, IDCANCEL) && UIDRIVER::WaitForClose(Dialog, TIMEOUT); }

  HWND Dialog;
};

// An installed product: setup.exe with its language modules in the product's folder and an uninstall record
// holding values (name, text) besides that folder; and its uninstaller, started as the relocated copy that
// shows the wizard at once.
class FEEDBACKRUN : public TESTSUPPORT::TESTPRODUCT {
public:
  explicit FEEDBACKRUN(const TESTSUPPORT::REGVALUES &values)
      : TESTPRODUCT("OrLix Feedback Test "), Setup({"english", "german"}) {
    WriteRecord(values);
    WriteRecord({{"UninstallPath", Setup.Path()}});
  }
  // Leaves without removing anything: the cancel question is answered No.
  ~FEEDBACKRUN() {
    if (Wizard && IsWindow(Wizard))
      PostMessageA(Wizard, WM_CLOSE, 0, 0);
    Setup.Wait(TIMEOUT);
  }
  FEEDBACKRUN(const FEEDBACKRUN &) = delete;
  FEEDBACKRUN &operator=(const FEEDBACKRUN &) = delete;

  bool Start(const LANGUAGE &language) {
    Wizard = Setup.StartWizard("-remove \"" + Key + "\" -final /NOASSERT " + language.Switch, TIMEOUT);
    return Wizard && GetText(Control(Wizard, IDC_WIZARD_HEADING)) == language.Heading;
  }
  bool SendEnabled() const { return IsWindowEnabled(Control(Wizard, IDC_FEEDBACK_SEND)) != FALSE; }
  // Whether Send comes to be enabled as expected once the keys typed before have arrived.
  bool SendBecomes(bool enabled) const {
    for (int waited = 0; SendEnabled() != enabled && waited < 5000; waited += 50)
      Sleep(50);
    return SendEnabled() == enabled;
  }
  // Types on the keyboard into the focused text field; the field holds the text once it is typed.
  bool Type(const std::string &text) {
    std::string before = GetText(Control(Wizard, IDC_FEEDBACK_TEXT));
    return UIDRIVER::TypeKeys(Wizard, text.c_str()) && WaitForFieldText(before + text);
  }
  bool Erase() {
    std::string before = GetText(Control(Wizard, IDC_FEEDBACK_TEXT));
    UIDRIVER::PressKey(Wizard, VK_BACK);
    return WaitForFieldText(before.substr(0, before.size() - 1));
  }
  bool WaitForFieldText(const std::string &text) const {
    for (int waited = 0; GetText(Control(Wizard, IDC_FEEDBACK_TEXT)) != text && waited < TIMEOUT; waited += 50)
      Sleep(50);
    return GetText(Control(Wizard, IDC_FEEDBACK_TEXT)) == text;
  }
  // Presses the page's Send button: the send dialog with that title, or NULL when none came.
  HWND OpenMail(const char *caption, int timeoutms = TIMEOUT) {
    UIDRIVER::Click(Wizard, IDC_FEEDBACK_SEND);
    return UIDRIVER::WaitForWindow(caption, "#32770", Setup.ProcessId(), timeoutms);
  }

  SETUPRUN Setup;
  HWND Wizard = nullptr;
};

std::string ServerSetting() { return "feedback@orlix.test;" + MAILTEST::ServerAddress(); }

class FeedbackPage : public ::testing::TestWithParam<const LANGUAGE *> {};

TEST_P(FeedbackPage, MailsTheTextToTheRecordedAddress) {
  const LANGUAGE &language = *GetParam();
  FEEDBACKRUN run({{"AppName", "Demo Notes"}, {"Version", "2.5"}, {"UninstallEmail", ServerSetting()}});
  ASSERT_TRUE(run.Start(language));
  EXPECT_NE(SendDlgItemMessageA(run.Wizard, IDC_WIZARD_HEADERICON, STM_GETICON, 0, 0), 0) << "the setup icon";
  ASSERT_TRUE(UIDRIVER::Activate(run.Wizard));
  EXPECT_EQ(UIDRIVER::FocusedControl(run.Wizard), Control(run.Wizard, IDC_FEEDBACK_TEXT));
  EXPECT_EQ(SendMessageA(Control(run.Wizard, IDC_FEEDBACK_TEXT), EM_GETLIMITTEXT, 0, 0), 1024);
  // Send follows the text: one character is enough, none disables it again.
  EXPECT_FALSE(run.SendEnabled());
  ASSERT_TRUE(run.Type("x"));
  EXPECT_TRUE(run.SendBecomes(true));
  ASSERT_TRUE(run.Erase());
  EXPECT_TRUE(run.SendBecomes(false));
  std::string token = MAILTEST::UniqueToken(language.Name);
  std::string text = "Too many notes. " + token;
  ASSERT_TRUE(run.Type(text));
  EXPECT_TRUE(run.SendBecomes(true));
  UIDRIVER::SaveScreenshot(run.Wizard, Shot(std::string("feedback-") + language.Name).c_str());

  MAILDIALOG mail(run.OpenMail(language.Caption));
  ASSERT_NE(mail.Dialog, nullptr);
  EXPECT_EQ(GetWindow(mail.Dialog, GW_OWNER), run.Wizard);
  EXPECT_FALSE(IsWindowEnabled(run.Wizard)) << "the wizard waits for the send dialog";
  EXPECT_EQ(mail.Text(IDC_MAIL_RECEIVER), "feedback@orlix.test");
  EXPECT_EQ(mail.Text(IDC_MAIL_SENDER), "anonymous@orlix.test");
  EXPECT_EQ(mail.Text(IDC_MAIL_SUBJECT), "Demo Notes V2.5 uninstall");
  EXPECT_EQ(mail.Text(IDC_MAIL_BODY), text);
  UIDRIVER::SaveScreenshot(mail.Dialog, Shot(std::string("feedback-mail-") + language.Name).c_str());
  EXPECT_EQ(mail.Send(language), language.Sent);
  ASSERT_TRUE(mail.Close());
  EXPECT_TRUE(IsWindowEnabled(run.Wizard));

  std::vector<MAILTEST::RECORD> records = MAILTEST::Recorded(token);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Sender, "anonymous@orlix.test");
  EXPECT_EQ(records[0].Receivers, std::vector<std::string>{"feedback@orlix.test"});
  EXPECT_NE(records[0].Data.find("\r\nSubject: Demo Notes V2.5 uninstall\r\n"), std::string::npos) << records[0].Data;
  EXPECT_NE(records[0].Data.find(text), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Languages, FeedbackPage, ::testing::Values(&ENGLISH, &GERMAN),
                         [](const ::testing::TestParamInfo<const LANGUAGE *> &info) {
                           return std::string(info.param->Name);
                         });

// Edits made in one send dialog do not stay for the next press.
TEST(Feedback, EveryPressComposesAFreshMail) {
  FEEDBACKRUN run({{"AppName", "Demo Notes"}, {"Version", "2.5"}, {"UninstallEmail", ServerSetting()}});
  ASSERT_TRUE(run.Start(ENGLISH));
  ASSERT_TRUE(run.Type("First thoughts"));
  MAILDIALOG first(run.OpenMail(ENGLISH.Caption));
  ASSERT_NE(first.Dialog, nullptr);
  UIDRIVER::TypeText(first.Dialog, IDC_MAIL_SUBJECT, "edited subject");
  ASSERT_TRUE(first.Close());
  // Back on the page, the user writes more.
  ASSERT_TRUE(UIDRIVER::TypeText(run.Wizard, IDC_FEEDBACK_TEXT, "First thoughts, second thoughts"));
  MAILDIALOG second(run.OpenMail(ENGLISH.Caption));
  ASSERT_NE(second.Dialog, nullptr);
  EXPECT_EQ(second.Text(IDC_MAIL_SUBJECT), "Demo Notes V2.5 uninstall");
  EXPECT_EQ(second.Text(IDC_MAIL_BODY), "First thoughts, second thoughts");
  EXPECT_TRUE(second.Close());
}

// A server that refuses the first try: the reason is shown, the second press of the dialog's Send succeeds.
TEST(Feedback, AFailureShowsItsReasonAndTheRetrySucceeds) {
  FEEDBACKRUN run({{"AppName", "Demo Notes"}, {"Version", "2.5"},
                   {"UninstallEmail", "feedback@orlix.test;" + MAILTEST::PeerAddress("everyother")}});
  ASSERT_TRUE(run.Start(ENGLISH));
  ASSERT_TRUE(run.Type("Please retry"));
  MAILDIALOG mail(run.OpenMail(ENGLISH.Caption));
  ASSERT_NE(mail.Dialog, nullptr);
  std::string error = mail.Send(ENGLISH);
  EXPECT_EQ(error.rfind("An error occurred (451 4.3.0 Try again later)", 0), 0u) << error;
  EXPECT_EQ(mail.Send(ENGLISH), ENGLISH.Sent);
  EXPECT_TRUE(mail.Close());
}

TEST(Feedback, AClosedPortIsReportedWithItsReason) {
  FEEDBACKRUN run({{"AppName", "Demo Notes"}, {"UninstallEmail", "feedback@orlix.test;" + MAILTEST::ClosedAddress()}});
  ASSERT_TRUE(run.Start(ENGLISH));
  ASSERT_TRUE(run.Type("Nobody listens"));
  MAILDIALOG mail(run.OpenMail(ENGLISH.Caption));
  ASSERT_NE(mail.Dialog, nullptr);
  std::string error = mail.Send(ENGLISH);
  EXPECT_EQ(error.rfind("An error occurred (", 0), 0u) << error;
  EXPECT_GT(error.size(), strlen("An error occurred ()")) << "the reason is named";
  EXPECT_TRUE(mail.Close());
  EXPECT_TRUE(IsWindowEnabled(run.Wizard));
}

// Without a version the subject says 0.00; without an address the maker's own one is offered (the test
// does not send to it: test mail stays on this machine).
TEST(Feedback, MissingValuesTakeTheirDefaults) {
  FEEDBACKRUN run(TESTSUPPORT::REGVALUES{{"AppName", "Demo Notes"}});
  ASSERT_TRUE(run.Start(ENGLISH));
  ASSERT_TRUE(run.Type("Defaults"));
  MAILDIALOG mail(run.OpenMail(ENGLISH.Caption));
  ASSERT_NE(mail.Dialog, nullptr);
  EXPECT_EQ(mail.Text(IDC_MAIL_RECEIVER), "feedback@orlix.example");
  EXPECT_EQ(mail.Text(IDC_MAIL_SENDER), "anonymous@orlix.example");
  EXPECT_EQ(mail.Text(IDC_MAIL_SUBJECT), "Demo Notes V0.00 uninstall");
  EXPECT_TRUE(mail.Close());
}

struct ADDRESSCASE {
  const char *Name;
  const char *Setting;
  bool Valid;
  const char *Receiver;
  const char *Server;
};

class FeedbackAddresses : public ::testing::TestWithParam<ADDRESSCASE> {};

TEST_P(FeedbackAddresses, NeedAnAtInTheReceiverAndADotInTheServer) {
  STRING receiver, server;
  EXPECT_EQ(FeedbackAddress(STRING(GetParam().Setting), &receiver, &server) != FALSE, GetParam().Valid);
  if (GetParam().Valid) {
    EXPECT_STREQ(receiver.Ptr(), GetParam().Receiver);
    EXPECT_STREQ(server.Ptr(), GetParam().Server);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, FeedbackAddresses,
                         ::testing::Values(ADDRESSCASE{"both", "a@b.example;mail.b.example", true, "a@b.example",
                                                       "mail.b.example"},
                                           ADDRESSCASE{"port", "a@b;127.0.0.1:2525", true, "a@b", "127.0.0.1:2525"},
                                           ADDRESSCASE{"more_fields", "a@b;m.b;x", true, "a@b", "m.b"},
                                           ADDRESSCASE{"no_server", "a@b.example", false, "", ""},
                                           ADDRESSCASE{"empty_server", "a@b.example;", false, "", ""},
                                           ADDRESSCASE{"no_at", "b.example;mail.b.example", false, "", ""},
                                           ADDRESSCASE{"no_dot", "a@b.example;localhost", false, "", ""},
                                           ADDRESSCASE{"empty_receiver", ";mail.b.example", false, "", ""},
                                           ADDRESSCASE{"empty", "", false, "", ""}),
                         TESTSUPPORT::CASENAME());

// A setting without a usable address makes the button do nothing.
TEST(Feedback, AnUnusableAddressOpensNoDialog) {
  FEEDBACKRUN run({{"AppName", "Demo Notes"}, {"UninstallEmail", "feedback@orlix.test"}});
  ASSERT_TRUE(run.Start(ENGLISH));
  ASSERT_TRUE(run.Type("Nowhere to go"));
  ASSERT_TRUE(run.SendBecomes(true));
  EXPECT_EQ(run.OpenMail(ENGLISH.Caption, 1500), nullptr);
  EXPECT_TRUE(IsWindowEnabled(run.Wizard));
  EXPECT_TRUE(run.SendEnabled());
}

} // namespace
