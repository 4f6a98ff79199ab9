// The trace: nothing without a switch, line prefixes, lines built across calls, levels and the switch table.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "framework/app/orlix.h"
#include "tests/support/testsupport.h"

namespace {

// Opens a log in a fresh folder and closes it on destruction.
class TESTLOG {
public:
  explicit TESTLOG(const char *opening = "/LOGIT:") : Path(Here.Folder().File("trace.log")) {
    EXPECT_TRUE(LogitSwitch((std::string(opening) + Path).c_str()));
  }
  ~TESTLOG() { LogitSwitch("/LOGITCLOSE"); }
  std::string Content() const { return TESTSUPPORT::ReadFile(Path); }

  TESTSUPPORT::INFOLDER Here;
  std::string Path;
};

} // namespace

TEST(Logit, WritesNothingWithoutASwitch) {
  EXPECT_FALSE(LogitActive());
  EXPECT_FALSE(LOGIT("nobody hears this\n"));
}

TEST(Logit, LinesCarryOnePrefixAndEndInCrLf) {
  TESTLOG log;
  EXPECT_TRUE(LOGIT("abc"));
  LOGIT("def\n");
  LOGIT("inner\nline end %d\n", 5);
  LOGIT("100%% done\n");
  LOGIT("no format here\n");
  LogitSwitch("/LOGITCLOSE");
  std::string content = log.Content();
  std::regex line(R"(\[\d{3}\.\d{3}:[0-9a-f]{4,5}\] abcdef\r\n)");
  EXPECT_TRUE(std::regex_search(content, line)) << content;
  EXPECT_NE(content.find("] inner\nline end 5\r\n"), std::string::npos) << content;
  EXPECT_NE(content.find("] 100% done\r\n"), std::string::npos) << content;
  EXPECT_NE(content.find("] no format here\r\n"), std::string::npos);
  EXPECT_NE(content.find("] Logging starts at "), std::string::npos);
  EXPECT_NE(content.find("] Running as "), std::string::npos);
}

TEST(Logit, LevelsFilterByVerbosityAndCategory) {
  TESTLOG log("-logit:");
  EXPECT_FALSE(LOGIT(2, "hidden level 2\n"));
  EXPECT_TRUE(LogitSwitch("/D:3"));
  EXPECT_TRUE(LOGIT(2, "shown level 2\n"));
  EXPECT_FALSE(LOGIT(2 | 0x20, "hidden category\n"));
  EXPECT_TRUE(LogitSwitch("/D:16"));
  EXPECT_TRUE(LOGIT(3 | 0x10, "shown category\n"));
  EXPECT_TRUE(LOGIT(3, nullptr));
  EXPECT_FALSE(LOGIT(4, nullptr));
  LogitSwitch("/LOGITCLOSE");
  std::string content = log.Content();
  EXPECT_NE(content.find("LogitLevel 00000003\r\n"), std::string::npos);
  EXPECT_NE(content.find("LogitLevel 00000013\r\n"), std::string::npos);
  EXPECT_NE(content.find("shown level 2"), std::string::npos);
  EXPECT_NE(content.find("shown category"), std::string::npos);
  EXPECT_EQ(content.find("hidden"), std::string::npos);
}

TEST(Logit, KeepAppendsAfterAnEmptyLine) {
  std::string first;
  {
    TESTLOG log;
    LOGIT("first run\n");
    LogitSwitch("/LOGITCLOSE");
    ASSERT_TRUE(LogitSwitch(("/LOGITKEEP:" + log.Path).c_str()));
    LOGIT("second run\n");
    LogitSwitch("/LOGITCLOSE");
    first = log.Content();
  }
  size_t one = first.find("first run\r\n"), two = first.find("second run\r\n");
  ASSERT_NE(one, std::string::npos);
  ASSERT_NE(two, std::string::npos);
  EXPECT_NE(first.find("\r\n\r\n[", one), std::string::npos);
}

TEST(Logit, OverlongTextIsCutAtTheLineBuffer) {
  TESTLOG log;
  std::string big(10000, 'q');
  LOGIT("%s\n", big.c_str());
  LogitSwitch("/LOGITCLOSE");
  std::string content = log.Content();
  size_t start = content.find("qqq");
  ASSERT_NE(start, std::string::npos);
  size_t end = content.find_first_not_of('q', start);
  EXPECT_LT(end - start, 8192u);
  EXPECT_GT(end - start, 8100u);
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("howmany < sizeof(logitbuf)"), 1);
}

struct SWITCHCASE {
  const char *Argument;
  BOOL IsSwitch;
};

class LogitSwitches : public ::testing::TestWithParam<SWITCHCASE> {};

TEST_P(LogitSwitches, RecognisesOnlyTheTable) {
  TESTSUPPORT::INFOLDER here;
  EXPECT_EQ(LogitSwitch(GetParam().Argument), GetParam().IsSwitch);
  LogitSwitch("/LOGITCLOSE");
}

INSTANTIATE_TEST_SUITE_P(Cases, LogitSwitches,
                         ::testing::Values(SWITCHCASE{"/LOGITCLOSE", TRUE}, SWITCHCASE{"/D:0", TRUE},
                                           SWITCHCASE{"/LOGITX", FALSE}, SWITCHCASE{"/LOG", FALSE},
                                           SWITCHCASE{"LOGIT", FALSE}, SWITCHCASE{"/REMOVE", FALSE},
                                           SWITCHCASE{"", FALSE}, SWITCHCASE{nullptr, FALSE}));
