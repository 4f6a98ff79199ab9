// The crash dump's kinds, names, report address and gzip copy, and the installation of the handler.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "framework/app/crashdump.h"
#include "framework/app/crashlevel.h"
#include "framework/os/osys_process.h"
#include "tests/support/minidump.h"
#include "tests/support/testsupport.h"

using TESTSUPPORT::FileExists;
using TESTSUPPORT::ReadFile;
using TESTSUPPORT::WriteFile;

namespace {

// Level is the crash dump level passed in; Name and Type are the expected kind's name and dump
// type flags.
struct KINDCASE {
  int Level;
  const char *Name;
  unsigned long Type;
};

// Levels 5, 7 and 14 repeat the kinds of 0, 2 and 4. For example, 14 % 5 = 4 gives MAXI with flags
// 0x126.
TEST(CrashDump, KindIsTheLevelModuloFive) {
  const KINDCASE cases[] = {{0, "TINY", 0},     {1, "MINI", 0x150}, {2, "ORLIX", 0x155}, {3, "MIDI", 0x325},
                            {4, "MAXI", 0x126}, {5, "TINY", 0},     {7, "ORLIX", 0x155}, {14, "MAXI", 0x126}};
  for (const KINDCASE &c : cases) {
    EXPECT_STREQ(CrashDumpKind(c.Level).Name, c.Name) << c.Level;
    EXPECT_EQ(CrashDumpKind(c.Level).Type, c.Type) << c.Level;
  }
}

// The tag is the upper-cased program name followed by the version without its dots, so "Qor" and
// "6.1.2" give "QOR612". In the user part, blanks become underscores.
TEST(CrashDump, TagAndUserPartOfTheName) {
  EXPECT_STREQ(CrashProgramTag(STRING("Setup"), STRING("1.00")).Ptr(), "SETUP100");
  EXPECT_STREQ(CrashProgramTag(STRING("Qor"), STRING("6.1.2")).Ptr(), "QOR612");
  EXPECT_STREQ(CrashUserPart(STRING("Demo User")).Ptr(), "Demo_User");
  // A name that the system could not store would lose the dump.
  EXPECT_STREQ(CrashUserPart(STRING("a:b?c*d|e\"f<g>h/i\\j")).Ptr(), "a_b_c_d_e_f_g_h_i_j");
  EXPECT_STREQ(CrashUserPart(STRING("M\xfcller&Co#1")).Ptr(), "M\xfcller&Co#1");
}

// The name is folder, fixed prefix, tag, user part with a counter appended (none for the first),
// kind and ".dmp". A counter is skipped when either its .dmp or its .gz exists.
TEST(CrashDump, CounterSkipsNamesWhoseDumpOrCopyExists) {
  TESTSUPPORT::TEMPFOLDER folder;
  STRING dir(folder.Path().c_str());
  std::string first = folder.File("OrLix.CrashInfo.SETUP100.Demo_User.ORLIX.dmp");
  EXPECT_EQ(std::string(CrashDumpFileName(dir, STRING("SETUP100"), STRING("Demo_User"), "ORLIX").Ptr()), first);
  // Only the .gz copy exists here, yet the first name is taken all the same.
  WriteFile(first + ".gz", "x");
  std::string second = folder.File("OrLix.CrashInfo.SETUP100.Demo_User1.ORLIX.dmp");
  EXPECT_EQ(std::string(CrashDumpFileName(dir, STRING("SETUP100"), STRING("Demo_User"), "ORLIX").Ptr()), second);
  WriteFile(second, "x");
  EXPECT_EQ(std::string(CrashDumpFileName(dir, STRING("SETUP100"), STRING("Demo_User"), "ORLIX").Ptr()),
            folder.File("OrLix.CrashInfo.SETUP100.Demo_User2.ORLIX.dmp"));
  // Counters 2 up to CRASHDUMP_MAXCOUNTER are filled, so no free name is left and the highest
  // counter's name, here Demo_User99, comes back.
  for (int counter = 2; counter <= CRASHDUMP_MAXCOUNTER; counter++)
    WriteFile(folder.File("OrLix.CrashInfo.SETUP100.Demo_User" + std::to_string(counter) + ".ORLIX.dmp"), "x");
  EXPECT_EQ(std::string(CrashDumpFileName(dir, STRING("SETUP100"), STRING("Demo_User"), "ORLIX").Ptr()),
            folder.File("OrLix.CrashInfo.SETUP100.Demo_User99.ORLIX.dmp"))
      << "all taken: the last one again";
}

// Passing TRUE appends "&html=htm".
TEST(CrashDump, ReportAddressEncodesTheFileName) {
  const std::string page = "https://www.orlix.example/common/crashreport.php?filename=";
  EXPECT_EQ(std::string(CrashReportAddress(STRING("OrLix.CrashInfo.SETUP100.Demo_User.ORLIX.dmp"), FALSE).Ptr()),
            page + "OrLix.CrashInfo.SETUP100.Demo_User.ORLIX.dmp");
  EXPECT_EQ(std::string(CrashReportAddress(STRING("OrLix.CrashInfo.SETUP100.Demo_User.ORLIX.dmp"), TRUE).Ptr()),
            page + "OrLix.CrashInfo.SETUP100.Demo_User.ORLIX.dmp&html=htm");
  // "&" and "#" would end the value; letters outside ASCII go as UTF-8.
  EXPECT_EQ(std::string(CrashReportAddress(STRING("x.A&B#M\xfcller+%~.dmp"), TRUE).Ptr()),
            page + "x.A%26B%23M%C3%BCller%2B%25~.dmp&html=htm");
}

// The 30000 bytes come from (i * 7919) >> 3 truncated to char, a varied pattern. After success the
// .dmp is gone and its .gz unpacks to exactly that content.
TEST(CrashDump, GzipCopyReplacesTheDumpOnlyWhenComplete) {
  TESTSUPPORT::TEMPFOLDER folder;
  std::string dump = folder.File("a.dmp");
  std::string content;
  for (int i = 0; i < 30000; i++)
    content += static_cast<char>((i * 7919) >> 3);
  WriteFile(dump, content);
  EXPECT_TRUE(GzipDumpFile(STRING(dump.c_str())));
  EXPECT_FALSE(FileExists(dump));
  std::string gz = ReadFile(dump + ".gz");
  ASSERT_GE(gz.size(), 10u);
  EXPECT_EQ(gz.substr(0, 2), "\x1f\x8b") << "gzip format";
  EXPECT_EQ(TESTSUPPORT::Gunzip(dump + ".gz"), content);
}

// Three failing inputs: a folder blocking the .gz name, an empty dump and a missing dump. Each
// returns FALSE and leaves the dump as it was.
TEST(CrashDump, GzipFailureKeepsTheDump) {
  TESTSUPPORT::TEMPFOLDER folder;
  std::string blocked = folder.File("b.dmp");
  WriteFile(blocked, "dump data");
  // A directory named like the .gz copy makes the copy impossible to create.
  CreateDirectoryA((blocked + ".gz").c_str(), nullptr);
  EXPECT_FALSE(GzipDumpFile(STRING(blocked.c_str())));
  EXPECT_EQ(ReadFile(blocked), "dump data");
  // The directory is removed again so that only files remain in the temporary folder.
  RemoveDirectoryA((blocked + ".gz").c_str());

  std::string empty = folder.File("c.dmp");
  WriteFile(empty, "");
  EXPECT_FALSE(GzipDumpFile(STRING(empty.c_str())));
  EXPECT_TRUE(FileExists(empty));
  EXPECT_FALSE(FileExists(empty + ".gz")) << "an incomplete copy goes";

  EXPECT_FALSE(GzipDumpFile(STRING(folder.File("missing.dmp").c_str())));
  EXPECT_FALSE(FileExists(folder.File("missing.dmp.gz")));
}

// This filter only passes the exception on. Installing it shows whether CrashDumpFilter was put in
// place.
LONG WINAPI OtherFilter(EXCEPTION_POINTERS *) { return EXCEPTION_CONTINUE_SEARCH; }

// The thread body returns at once; only its start through OSYS::CreateThread matters.
unsigned __stdcall DoNothing(void *) { return 0; }

// Every thread the framework starts puts the handler back, when a library replaced it meanwhile.
TEST(CrashDump, ALevelInstallsTheHandlerAndEveryThreadStartRestoresIt) {
  // The previous filter is kept so that it can be restored at the end. With OtherFilter installed
  // first, SetCrashDumpLevel has to install its own filter.
  LPTOP_LEVEL_EXCEPTION_FILTER before = SetUnhandledExceptionFilter(OtherFilter);
  SetCrashDumpLevel(2);
  // SetUnhandledExceptionFilter returns the filter it replaces. This one call therefore both
  // checks for CrashDumpFilter and leaves OtherFilter in place for the thread step.
  EXPECT_EQ(SetUnhandledExceptionFilter(OtherFilter), CrashDumpFilter);
  OWNEDHANDLE thread = OSYS::CreateThread(DoNothing, nullptr);
  ASSERT_TRUE(thread.IsValid());
  EXPECT_TRUE(OSYS::WaitThread(thread, 10000));
  // After the thread ran, CrashDumpFilter is installed again, and the original filter is restored.
  EXPECT_EQ(SetUnhandledExceptionFilter(before), CrashDumpFilter);
}

} // namespace
