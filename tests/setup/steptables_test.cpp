// The install and uninstall step tables: their pages in order, blank spare records for inserted steps and
// the closing record last, also when a table would not fit its array.
#include <gtest/gtest.h>

#include <vector>

#include "lang/resource_ids.h"
#include "setup/installsteps.h"
#include "setup/uninstallsteps.h"
#include "tests/support/testsupport.h"

namespace {

std::vector<int> Ids(const SETUPSTEP *steps, int count) {
  std::vector<int> ids;
  for (int i = 0; i < count; i++)
    ids.push_back(static_cast<int>(steps[i].idstep));
  return ids;
}

// The table build makes in an array of count records that held other steps before.
std::vector<SETUPSTEP> Built(void (*build)(SETUPSTEP *), int count) {
  std::vector<SETUPSTEP> steps(count, SETUPSTEP{99, 99, 99, 99, 99, SkippedPage, 99});
  build(steps.data());
  return steps;
}

// The records behind the pages hold nothing a wizard could run.
void ExpectBlank(const SETUPSTEP &step) {
  EXPECT_EQ(step.iddialog, 0);
  EXPECT_EQ(step.callback, nullptr);
  EXPECT_EQ(step.hookdata, 0);
}

TEST(StepTables, InstallPagesSpareRecordsAndClosing) {
  std::vector<SETUPSTEP> steps = Built(BuildInstallSteps, INSTALL_STEPCOUNT);
  EXPECT_EQ(Ids(steps.data(), INSTALL_STEPCOUNT),
            (std::vector<int>{STEPWELCOME, STEPLICENSE, STEPDIRECTORY, STEPCOPY, STEPSTARTMENU, STEPADV, STEPFINISH, 0,
                              0, 0, 0, 0, 0, 0, STEPCLOSING}));
  EXPECT_EQ(steps[3].iddialog, IDD_COPYPAGE);
  for (int i = 7; i < INSTALL_STEPCOUNT; i++)
    ExpectBlank(steps[i]);
}

TEST(StepTables, UninstallPagesSpareRecordsAndClosing) {
  std::vector<SETUPSTEP> steps = Built(BuildUninstallSteps, UNINSTALL_STEPCOUNT);
  EXPECT_EQ(Ids(steps.data(), UNINSTALL_STEPCOUNT),
            (std::vector<int>{STEPUNINSTALL, STEPREMOVEMODE, STEPFINISH, 0, 0, 0, STEPCLOSING}));
  EXPECT_EQ(steps[0].callback, FeedbackPage);
  EXPECT_EQ(steps[2].iddialog, IDD_REMOVEPAGE);
  for (int i = 3; i < UNINSTALL_STEPCOUNT; i++)
    ExpectBlank(steps[i]);
}

// A table as long as its array is reported and loses its last page, not the closing record.
TEST(StepTables, TooLongATableKeepsTheClosingRecord) {
  TESTSUPPORT::INFOLDER folder;
  const SETUPSTEP table[] = {
      {1, 0, 0, 1, 0, SkippedPage, 0}, {2, 0, 0, 2, 0, SkippedPage, 0}, {3, 0, 0, 3, 0, SkippedPage, 0}};
  SETUPSTEP steps[3];
  FillSteps(steps, 3, table, 3);
  EXPECT_EQ(Ids(steps, 3), (std::vector<int>{1, 2, STEPCLOSING}));
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("tablesize < static_cast<size_t>(count)"), 1);
}

} // namespace
