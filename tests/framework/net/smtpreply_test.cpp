// The reply judge: codes as atoi reads them, continuation lines, the offers of authentication and the
// limits that hostile replies meet.
#include <gtest/gtest.h>

#include <string>

#include "framework/net/smtpreply.h"

namespace {

// One row per case: the raw line, the code AddLine should read from it, and whether the reply is
// left waiting for more lines.
struct CODECASE {
  const char *Line;
  int Code;
  bool Continued;
};

class ReplyLine : public ::testing::TestWithParam<CODECASE> {};

// Each row goes into a fresh reply, so Complete is judged on that single line alone.
TEST_P(ReplyLine, CodeAndContinuation) {
  SMTPREPLY reply;
  std::string line = GetParam().Line;
  ASSERT_TRUE(reply.AddLine(line.data(), line.size()));
  EXPECT_EQ(reply.Code(), GetParam().Code);
  EXPECT_EQ(reply.Complete(), !GetParam().Continued);
}

// The code is read the way atoi reads it. Leading blanks are skipped, so "  354 go" gives 354, and
// a sign is kept, so "-12" gives -12. An overlong number yields 99999, and a line with no digits,
// even an empty one, gives 0. Continuation depends on the character at offset 3 alone: "abc-" is
// continued, while "25-x" is not.
INSTANTIATE_TEST_SUITE_P(Cases, ReplyLine,
                         ::testing::Values(CODECASE{"250 ok\r\n", 250, false}, CODECASE{"250-more\r\n", 250, true},
                                           CODECASE{"250\r\n", 250, false}, CODECASE{"25-x", 25, false},
                                           CODECASE{"", 0, false}, CODECASE{"  354 go", 354, false},
                                           CODECASE{"99999999999999999999 big", 99999, false},
                                           CODECASE{"-12 odd", -12, false}, CODECASE{"abc-", 0, true}));

// The length of 15 covers bytes past an embedded NUL. Text keeps only what comes before the NUL,
// with each carriage return dropped, so "220 a\rb" becomes "220 ab".
TEST(SmtpReply, LineEndsAtNulAndLosesCarriageReturns) {
  SMTPREPLY reply;
  reply.AddLine("220 a\rb\0hidden\n", 15);
  EXPECT_STREQ(reply.Text(), "220 ab");
}

// A line of 5004 characters keeps SMTPREPLY_LINESIZE - 1 of them, leaving room for the terminator.
TEST(SmtpReply, OverlongLineIsCut) {
  SMTPREPLY reply;
  std::string line = "250 " + std::string(5000, 'x');
  reply.AddLine(line.data(), line.size());
  EXPECT_EQ(std::string(reply.Text()).size(), static_cast<size_t>(SMTPREPLY_LINESIZE - 1));
}

// The keyword is matched without regard to case ("auth cram-md5") and also in the "AUTH=" form. A
// line whose keyword is not AUTH, such as "X-LOGIN-CRAM-MD5", sets neither offer.
TEST(SmtpReply, AuthOffersAreNotedOnlyOnAuthLines) {
  SMTPREPLY reply;
  for (const char *line : {"250-mail.orlix.test", "250-X-LOGIN-BANNER", "250-auth cram-md5", "250 AUTH=LOGIN"})
    reply.AddLine(line, strlen(line));
  EXPECT_TRUE(reply.OffersCramMd5());
  EXPECT_TRUE(reply.OffersLogin());
  SMTPREPLY other;
  other.AddLine("250-X-LOGIN-CRAM-MD5", 20);
  EXPECT_FALSE(other.OffersLogin());
  EXPECT_FALSE(other.OffersCramMd5());
}

// Once SMTPREPLY_MAXLINES continuation lines are held, a further line is refused and the reply
// stays incomplete. Clear empties the reply so the next one is accepted.
TEST(SmtpReply, MoreLinesThanTheCapAreRefused) {
  SMTPREPLY reply;
  for (int i = 0; i < SMTPREPLY_MAXLINES; i++)
    ASSERT_TRUE(reply.AddLine("250-again", 9));
  EXPECT_FALSE(reply.AddLine("250 end", 7));
  EXPECT_FALSE(reply.Complete());
  reply.Clear();
  EXPECT_TRUE(reply.AddLine("250 end", 7));
  EXPECT_TRUE(reply.Complete());
}

} // namespace
