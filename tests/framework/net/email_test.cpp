// Composition of a mail: the members after construction, the header and body lines, the multipart
// form, and the Date line's zone under real time zones.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "framework/net/email.h"
#include "tests/support/testsupport.h"

namespace {

// Copies the composed mail into a std::string so the tests can use find and substr on it.
std::string Composed(const EMAIL &mail) { return mail.CreateMailString().Ptr(); }

// The text after the header's empty line.
std::string BodyOf(const std::string &mail) { return mail.substr(mail.find("\r\n\r\n") + 4); }

// Argument order is sender, receiver, subject, body and SMTP host; the blank sender becomes an
// anonymous address in the orlix.example domain, addresses and host lose their outer blanks, and
// the subject keeps its spaces.
TEST(Email, ConstructorTrimsAddressesAndFillsTheAnonymousSender) {
  EMAIL mail("  ", " feedback@orlix.example ", "  subject  ", "text", " mail.orlix.example ");
  EXPECT_STREQ(mail.Sender.Ptr(), "anonymous@orlix.example");
  EXPECT_STREQ(mail.Receivers.Get(0)->Ptr(), "feedback@orlix.example");
  EXPECT_STREQ(mail.SmtpHost.Ptr(), "mail.orlix.example");
  EXPECT_STREQ(mail.Subject.Ptr(), "  subject  ");
  EXPECT_EQ(mail.Sent, 0);
  EXPECT_EQ(mail.Device, nullptr);
}

TEST(Email, HeaderLinesInTheirOrder) {
  EMAIL mail("me@orlix.test", "you@orlix.test", "Hello", "text", "mail.orlix.test");
  mail.Receivers.Add(STRING("other@orlix.test"));
  std::string text = Composed(mail);
  // From, To and Date must open the mail in this order, with the receivers joined by ", " in the
  // order they were added.
  EXPECT_EQ(text.find("From: me@orlix.test\r\nTo: you@orlix.test, other@orlix.test\r\nDate: "), 0u) << text;
  size_t date = text.find("Date: ");
  // Subject must follow straight after the Date line's own CRLF, then the empty line, the body and
  // one more empty line.
  EXPECT_EQ(text.find("\r\nSubject: Hello\r\n\r\ntext\r\n\r\n", date), text.find("\r\n", date)) << text;
  // Once a display name is set, From quotes the name and puts the address in angle brackets.
  mail.SenderName = "Me Myself";
  EXPECT_EQ(Composed(mail).find("From: \"Me Myself\" <me@orlix.test>\r\n"), 0u);
}

// Body is the text given to the constructor; Lines is the expected body without the CRLF that the
// test appends.
struct BODYCASE {
  const char *Body;
  const char *Lines;
};

class BodyLines : public ::testing::TestWithParam<BODYCASE> {};

TEST_P(BodyLines, AreCleanedButKept) {
  EMAIL mail("me@orlix.test", "you@orlix.test", "s", GetParam().Body, "mail.orlix.test");
  // Composition adds one CRLF after the cleaned lines, so "one\ntwo" must come out as
  // "one\r\ntwo\r\n\r\n".
  EXPECT_EQ(BodyOf(Composed(mail)), std::string(GetParam().Lines) + "\r\n");
}

// Bare LFs become CRLF, trailing blanks and tabs are cut, a lone CR becomes a space, an empty body
// yields nothing, and blank lines survive.
INSTANTIATE_TEST_SUITE_P(Cases, BodyLines,
                         ::testing::Values(BODYCASE{"one\ntwo", "one\r\ntwo\r\n"},
                                           BODYCASE{"one\r\ntwo\r\n", "one\r\ntwo\r\n"},
                                           BODYCASE{"trailing \t\nblanks  ", "trailing\r\nblanks\r\n"},
                                           BODYCASE{"inner\rreturn", "inner return\r\n"},
                                           // Lines of dots stay as they are: the sender makes them safe on the wire.
                                           BODYCASE{".\n..\n.hidden", ".\r\n..\r\n.hidden\r\n"}, BODYCASE{"", ""},
                                           BODYCASE{"\n\n", "\r\n\r\n"}));

TEST(Email, MultipartWithTheBoundaryInAPart) {
  EMAIL mail("me@orlix.test", "you@orlix.test", "s", "main text", "mail.orlix.test");
  mail.Parts.Add(STRING("Content-Type: text/plain\r\n\r\nmentions " EMAIL_BOUNDARY "$ and more"));
  // The part contains EMAIL_BOUNDARY "$", so the test expects the boundary to be lengthened to
  // EMAIL_BOUNDARY "$$", which no part contains.
  EXPECT_STREQ(mail.Boundary().Ptr(), EMAIL_BOUNDARY "$$");
  std::string text = Composed(mail);
  const std::string b = EMAIL_BOUNDARY "$$";
  // The main text becomes the first text/plain part and is followed by an empty line, while the
  // added part is copied as given and followed directly by the closing delimiter with its trailing
  // "--".
  std::string expected = "Content-Type: multipart/mixed; boundary=\"" + b +
                         "\"\r\nMIME-Version: 1.0\r\n\r\nThis is a multi-part MIME message\r\nPlease use a MIME "
                         "compliant mail\r\n reader to display this message.\r\n\r\n--" +
                         b + "\r\nContent-Type: text/plain\r\n\r\nmain text\r\n\r\n--" + b +
                         "\r\nContent-Type: text/plain\r\n\r\nmentions " EMAIL_BOUNDARY "$ and more\r\n--" + b +
                         "--\r\n\r\n";
  // Guards the substr below, which would throw if the header were missing.
  ASSERT_NE(text.find("Content-Type"), std::string::npos);
  EXPECT_EQ(text.substr(text.find("Content-Type")), expected);
}

TEST(Email, PlainMailHasNoMimeLines) {
  EMAIL mail("me@orlix.test", "you@orlix.test", "s", "text", "mail.orlix.test");
  // Without parts the boundary stays the bare constant and no MIME header is written.
  EXPECT_STREQ(mail.Boundary().Ptr(), EMAIL_BOUNDARY);
  EXPECT_EQ(Composed(mail).find("MIME"), std::string::npos);
}

// Bias is in minutes with UTC equal to local time plus bias, as on Windows, so 210 means 3h30
// behind UTC and gives "-0330".
struct DATECASE {
  int Bias;
  const char *Text;
};

class DateZone : public ::testing::TestWithParam<DATECASE> {};

TEST_P(DateZone, IsTheNegativeOfTheBias) {
  // The fourth argument, 2, is the weekday that prints as "Tue"; a zero bias is written "-0000".
  EXPECT_STREQ(EmailDate(2026, 3, 3, 2, 14, 5, 9, GetParam().Bias).Ptr(), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Biases, DateZone,
                         ::testing::Values(DATECASE{-60, "Tue, 03 Mar 2026 14:05:09 +0100"},
                                           DATECASE{300, "Tue, 03 Mar 2026 14:05:09 -0500"},
                                           DATECASE{-330, "Tue, 03 Mar 2026 14:05:09 +0530"},
                                           DATECASE{0, "Tue, 03 Mar 2026 14:05:09 -0000"},
                                           DATECASE{210, "Tue, 03 Mar 2026 14:05:09 -0330"}));

// Run by the test run once per time zone, with TZ set in POSIX form and the offset it must give.
TEST(EmailZone, DateLineEndsInTheOffsetOfTheSystemsZone) {
  // Without this variable the system zone's offset is unknown, so the test skips.
  std::string expected = TESTSUPPORT::Env("ORLIX_EXPECT_ZONE");
  if (expected.empty())
    GTEST_SKIP() << "run with TZ and ORLIX_EXPECT_ZONE set";
  EMAIL mail("", "feedback@orlix.example", "zone", "text", "mail.orlix.example");
  std::string text = Composed(mail);
  size_t date = text.find("\r\nDate: ");
  ASSERT_NE(date, std::string::npos);
  // date points at the CRLF before "Date: ", so +8 skips both; the line end is searched from
  // date+2 to pass that CRLF.
  std::string line = text.substr(date + 8, text.find("\r\n", date + 2) - date - 8);
  // "Tue, 03 Mar 2026 14:05:09 +0100" has 31 characters, the length every date line must have.
  EXPECT_EQ(line.size(), 31u) << line;
  EXPECT_EQ(line.substr(line.size() - 6), " " + expected) << line;
}

} // namespace
