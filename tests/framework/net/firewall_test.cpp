// Firewall exceptions against the stand-in firewall of tools/firewall, and against Wine's own firewall
// objects, which answer without keeping anything.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "framework/net/firewall.h"
#include "tests/support/firewallstandin.h"
#include "tests/support/testsupport.h"
#include "tests/support/tracecapture.h"

using TESTSUPPORT::FIREWALLENTRY;
using TESTSUPPORT::FIREWALLSTANDIN;

namespace {

typedef std::vector<FIREWALLENTRY> LIST;

const char APP[] = "C:\\Program Files\\Demo\\demo.exe";
const char OTHER[] = "C:\\Program Files\\Demo\\other.exe";

bool Called(const FIREWALLSTANDIN &standin, const std::string &prefix) {
  std::vector<std::string> calls = standin.Calls();
  return std::any_of(calls.begin(), calls.end(),
                     [&](const std::string &call) { return call.compare(0, prefix.size(), prefix) == 0; });
}

class Firewall : public ::testing::Test {
protected:
  TESTSUPPORT::INFOLDER Here;
  FIREWALLSTANDIN Standin;
};

TEST_F(Firewall, ObtainsTheCurrentProfileOfTheManager) {
  FIREWALL firewall;
  EXPECT_EQ(firewall.boolUpAndRunning, 1);
  // Construction makes exactly these three calls in this order and marks the object as running.
  EXPECT_EQ(Standin.Calls(), (std::vector<std::string>{"CreateManager", "get_LocalPolicy", "get_CurrentProfile"}));
}

TEST_F(Firewall, AbsentProgramIsAddedEnabledUnderItsName) {
  Standin.SetList({{true, OTHER, "Other"}});
  FIREWALL firewall;
  EXPECT_TRUE(firewall.AddApplication(APP, "Demo Notes"));
  // The new entry is appended after the existing ones, enabled and under the friendly name given.
  EXPECT_EQ(Standin.List(), (LIST{{true, OTHER, "Other"}, {true, APP, "Demo Notes"}}));
  BOOL enabled = FALSE;
  EXPECT_EQ(firewall.IsAppEnabled(APP, &enabled), S_OK);
  EXPECT_TRUE(enabled);
}

TEST_F(Firewall, EnabledProgramIsNotAddedAgain) {
  Standin.SetList({{true, APP, "Demo"}});
  FIREWALL firewall;
  EXPECT_TRUE(firewall.AddApplication(APP, "Demo Notes"));
  // An enabled entry counts as success with no Add call, and its old name "Demo" is kept.
  EXPECT_FALSE(Called(Standin, "Add"));
  EXPECT_EQ(Standin.List(), (LIST{{true, APP, "Demo"}}));
}

TEST_F(Firewall, DisabledProgramIsAddedAnewAndEnabled) {
  Standin.SetList({{false, APP, "Demo"}});
  FIREWALL firewall;
  BOOL enabled = TRUE;
  EXPECT_EQ(firewall.IsAppEnabled(APP, &enabled), S_OK);
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(firewall.AddApplication(APP, "Demo Notes"));
  // A disabled entry is replaced rather than joined: the list still holds one entry, now enabled
  // and renamed.
  EXPECT_EQ(Standin.List(), (LIST{{true, APP, "Demo Notes"}}));
}

TEST_F(Firewall, RemovalTakesEnabledAndDisabledEntriesAndNothingElse) {
  Standin.SetList({{true, APP, "Demo"}, {false, OTHER, "Other"}, {true, "C:\\keep.exe", "Keep"}});
  FIREWALL firewall;
  // Removal goes by path and removes entries whether they are enabled or not.
  EXPECT_TRUE(firewall.RemoveApplication(APP));
  EXPECT_TRUE(firewall.RemoveApplication(OTHER));
  EXPECT_EQ(Standin.List(), (LIST{{true, "C:\\keep.exe", "Keep"}}));
}

TEST_F(Firewall, RemovingAnUnlistedProgramSucceedsAndRemovesNothing) {
  Standin.SetList({{true, OTHER, "Other"}});
  FIREWALL firewall;
  // An unlisted program reports success without any Remove call.
  EXPECT_TRUE(firewall.RemoveApplication(APP));
  EXPECT_FALSE(Called(Standin, "Remove"));
  EXPECT_EQ(Standin.List(), (LIST{{true, OTHER, "Other"}}));
}

TEST_F(Firewall, EmptyFriendlyNameFailsAsAnAllocation) {
  TESTSUPPORT::TRACECAPTURE trace;
  FIREWALL firewall;
  EXPECT_FALSE(firewall.AddApplication(APP, ""));
  // An empty name fails before the firewall is touched; the trace carries E_OUTOFMEMORY's code
  // 0x8007000e.
  EXPECT_EQ(trace.Count("FIREWALL::AddApplication() SysAllocString failed: 0x8007000e"), 1u);
  EXPECT_FALSE(Called(Standin, "Add"));
  EXPECT_TRUE(Standin.List().empty());
}

// Also run where the system's code page is not 1252 (ORLIX_EXPECT_ACP names it).
TEST_F(Firewall, ProgramPathsGoToTheFirewallInTheSystemCodePage) {
  std::string expected = TESTSUPPORT::Env("ORLIX_EXPECT_ACP");
  if (!expected.empty()) {
    // Where the variable is set, the test first confirms it really runs under that code page.
    ASSERT_EQ(GetACP(), static_cast<UINT>(atoi(expected.c_str())));
  }
  // The literal is split so the hex escape ends before the "e", which would otherwise be read as
  // one more hex digit.
  const char path[] = "C:\\Programme\\Gr\xfc\xdf"
                      "e\\app.exe";
  wchar_t wide[64];
  char utf8[64];
  MultiByteToWideChar(CP_ACP, 0, path, -1, wide, 64);
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, 64, nullptr, nullptr);
  FIREWALL firewall;
  EXPECT_TRUE(firewall.AddApplication(path, "Gr\xfc\xdf"
                                            "e"));
  ASSERT_EQ(Standin.List().size(), 1u);
  EXPECT_EQ(Standin.List()[0].Path, utf8);
}

struct FAILURECASE {
  const char *Method;
  LIST Before;
  BOOL Added;
  BOOL Removed;
};

class FirewallFailure : public Firewall, public ::testing::WithParamInterface<FAILURECASE> {};

// A refusal by the firewall is a FALSE result and leaves the list alone; a refused lookup counts as
// "not listed".
TEST_P(FirewallFailure, IsAResultAndChangesNothing) {
  Standin.SetList(GetParam().Before);
  FIREWALL firewall;
  // Failure is switched on only after construction, so the constructor's own calls still succeed.
  Standin.FailCalls(GetParam().Method);
  EXPECT_EQ(firewall.AddApplication(APP, "Demo"), GetParam().Added);
  // The list is reset so Remove sees Before whatever Add did to it.
  Standin.SetList(GetParam().Before);
  EXPECT_EQ(firewall.RemoveApplication(APP), GetParam().Removed);
  Standin.FailCalls("");
  // The unchanged list is only checked when Add was refused; Remove worked on a fresh copy of
  // Before.
  if (!GetParam().Added) {
    EXPECT_EQ(Standin.List(), GetParam().Before);
  }
}

// With "Item" failing the lookup counts as not listed, so Add adds and Remove succeeds without
// removing anything. With "Add" failing on an empty list, Add fails while Remove still succeeds.
// The test name is the failed method.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirewallFailure,
    ::testing::Values(FAILURECASE{"Add", {}, FALSE, TRUE}, FAILURECASE{"Remove", {{true, APP, "Demo"}}, TRUE, FALSE},
                      FAILURECASE{"get_Enabled", {{false, APP, "Demo"}}, FALSE, FALSE},
                      FAILURECASE{"get_AuthorizedApplications", {}, FALSE, FALSE},
                      FAILURECASE{"CreateApplication", {}, FALSE, TRUE}, FAILURECASE{"put_Name", {}, FALSE, TRUE},
                      FAILURECASE{"Item", {{true, APP, "Demo"}}, TRUE, TRUE}),
    [](const ::testing::TestParamInfo<FAILURECASE> &info) { return std::string(info.param.Method); });

TEST_F(Firewall, WithoutAProfileEveryOperationIsRefused) {
  // The policy lookup fails during construction, so no profile is obtained.
  Standin.FailCalls("get_LocalPolicy");
  FIREWALL firewall;
  EXPECT_EQ(firewall.boolUpAndRunning, 0);
  BOOL enabled = 7;
  // Without a profile IsAppEnabled returns S_FALSE and leaves the output at its sentinel value 7.
  EXPECT_EQ(firewall.IsAppEnabled(APP, &enabled), S_FALSE);
  EXPECT_EQ(enabled, 7);
  EXPECT_FALSE(firewall.AddApplication(APP, "Demo"));
  EXPECT_FALSE(firewall.RemoveApplication(APP));
  // Each of the three refused operations logs one assertion on boolUpAndRunning.
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("this->boolUpAndRunning"), 3);
  EXPECT_FALSE(Called(Standin, "Item"));
}

TEST_F(Firewall, EachThreadUsesAnObjectOfItsOwn) {
  BOOL added = FALSE;
  std::thread worker([&added] {
    FIREWALL firewall;
    added = firewall.boolUpAndRunning && firewall.AddApplication(APP, "Demo");
  });
  worker.join();
  EXPECT_TRUE(added);
  EXPECT_EQ(Standin.List(), (LIST{{true, APP, "Demo"}}));
}

// Wine's firewall objects answer every call and keep nothing, and list every program as disabled:
// only the trace shows the steps.
TEST(WineFirewall, StepsAreTraced) {
  TESTSUPPORT::TRACECAPTURE trace;
  {
    FIREWALL firewall;
    ASSERT_EQ(firewall.boolUpAndRunning, 1);
    EXPECT_TRUE(firewall.AddApplication(APP, "Demo"));
    EXPECT_TRUE(firewall.RemoveApplication(APP));
  }
  std::vector<std::string> lines;
  std::istringstream content(trace.Content());
  // Keeps lines carrying a FIREWALL entry and cuts everything up to the "] " before it; getline
  // splits at LF only, so each line keeps its "\r".
  for (std::string line; std::getline(content, line);)
    if (line.find("] FIREWALL::") != std::string::npos)
      lines.push_back(line.substr(line.find("] ") + 2));
  // IsAppEnabled reports the program listed but disabled, so both Add and Remove go on to change
  // the firewall and report success.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "FIREWALL::Constructor()\r",
                       "FIREWALL::~Constructor()\r",
                       "FIREWALL::AddApplication() appname=C:\\Program Files\\Demo\\demo.exe\r",
                       "FIREWALL::IsAppEnabled() appname=C:\\Program Files\\Demo\\demo.exe\r",
                       "FIREWALL::IsAppEnabled() Application is in exception list\r",
                       "FIREWALL::IsAppEnabled() Application is disabled\r",
                       "FIREWALL::~IsAppEnabled(), isenabled=0\r",
                       "FIREWALL::AddApplication() Application C:\\Program Files\\Demo\\demo.exe is now added to the "
                       "firewall\r",
                       "FIREWALL::~AddApplication()\r",
                       "FIREWALL::RemoveApplication() appname=C:\\Program Files\\Demo\\demo.exe\r",
                       "FIREWALL::IsAppEnabled() appname=C:\\Program Files\\Demo\\demo.exe\r",
                       "FIREWALL::IsAppEnabled() Application is in exception list\r",
                       "FIREWALL::IsAppEnabled() Application is disabled\r",
                       "FIREWALL::~IsAppEnabled(), isenabled=0\r",
                       "FIREWALL::AddApplication() Application C:\\Program Files\\Demo\\demo.exe is now removed in the "
                       "firewall\r",
                       "FIREWALL::~RemoveApplication()\r",
                       "FIREWALL::Destructor()\r",
                       "FIREWALL::~Destructor()\r",
                   }));
}

} // namespace
