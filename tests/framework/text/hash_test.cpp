// HASH: the configuration format, sorted case-insensitive lookup, loading from files, copies, and
// hostile input that must neither crash nor hang the parser.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "framework/text/hash.h"
#include "tests/support/casename.h"
#include "tests/support/hashentries.h"
#include "tests/support/testsupport.h"

using TESTSUPPORT::AssertionsLogged;
using TESTSUPPORT::INFOLDER;
using TESTSUPPORT::TEMPFOLDER;

namespace {

using TESTSUPPORT::ENTRIES;
using TESTSUPPORT::Entries;
using TESTSUPPORT::Text;

struct PARSECASE {
  const char *Name;
  std::string Text;
  ENTRIES Expected;
};

class HashParse : public ::testing::TestWithParam<PARSECASE> {};

} // namespace

// The text is parsed by the HASH constructor, and Entries flattens the table into an ENTRIES list,
// so each case checks both which entries exist and their order.
TEST_P(HashParse, GivesTheEntries) {
  HASH table{STRING(GetParam().Text.c_str())};
  EXPECT_EQ(Entries(table), GetParam().Expected);
}

// "sorted" puts "alpha" before "Beta", so keys sort without case. "blanks" keeps the spaces on
// both sides of '='. "equals" splits at the first '=' only. "notencoded" shows that a value is
// decoded only when it both starts with "={{" and ends with "}}". "underscore" gives "_a", "A",
// "b": keys compare folded to lower case, and '_' comes before 'a'. "emptyvalue" accepts an empty
// key and sorts it first. "crlf" drops every trailing '\r'.
INSTANTIATE_TEST_SUITE_P(
    Cases, HashParse,
    ::testing::Values(PARSECASE{"sorted", "Beta=2\nalpha=1\n", {{"alpha", "1"}, {"Beta", "2"}}},
                      PARSECASE{"blanks", "Name = Value\n", {{"Name ", " Value"}}},
                      PARSECASE{"equals", "Path=a=b\r\n", {{"Path", "a=b"}}},
                      PARSECASE{"escapes", "Text=one\\ntwo\\t\\x41\\\\", {{"Text", "one\ntwo\tA\\"}}},
                      PARSECASE{"encoded", "Blob=={{SGVsbG8=}}", {{"Blob", "Hello"}}},
                      PARSECASE{"notencoded", "A=={{SGVsbG8=}\nB={{x}}", {{"A", "={{SGVsbG8=}"}, {"B", "{{x}}"}}},
                      PARSECASE{"comments", "// c\n#comment=1\n\n\r\nK=v\n", {{"K", "v"}}},
                      PARSECASE{"underscore", "b=1\n_a=2\nA=3", {{"_a", "2"}, {"A", "3"}, {"b", "1"}}},
                      PARSECASE{"emptyvalue", "K=\n=v", {{"", "v"}, {"K", ""}}},
                      PARSECASE{"crlf", "K=v\r\r\n", {{"K", "v"}}}),
    TESTSUPPORT::CASENAME());

// The three spellings of "key" stay in file order. Delete("KEY") removes the first entry that
// matches without case, which is "key", not the one spelled "KEY". That is why the next lookup
// finds "second".
TEST(Hash, DuplicatesKeepFileOrderAndTheFirstIsFound) {
  HASH table(STRING("key=first\nz=1\nKEY=second\nKey=third"));
  EXPECT_EQ(table.Count(), 4);
  EXPECT_EQ(Text(table.Get("kEy")), "first");
  STRINGARRAY keys = table.Keys();
  EXPECT_STREQ(keys.Get(0)->Ptr(), "key");
  EXPECT_STREQ(keys.Get(1)->Ptr(), "KEY");
  EXPECT_STREQ(keys.Get(2)->Ptr(), "Key");
  EXPECT_TRUE(table.Delete("KEY"));
  EXPECT_EQ(Text(table.Get("key")), "second");
}

// "#Handle=" and "#KEY=" lines are taken out of the entries into GetHandle and GetKey, while
// "#Other=1" is dropped as a comment. The count is 1 because only "A=1" remains.
TEST(Hash, HandleAndKeyLines) {
  HASH table(STRING("#Handle=12\n#KEY=secret\n#Other=1\nA=1"));
  EXPECT_EQ(table.GetHandle(), 12);
  EXPECT_EQ(Text(table.GetKey()), "secret");
  EXPECT_EQ(table.Count(), 1);
  HASH plain;
  EXPECT_EQ(plain.GetHandle(), 0);
  EXPECT_TRUE(plain.GetKey().IsNull());
}

// Get on a missing key inserts it at its sorted place, here index 1 between "b" and "d", with a
// null value. It returns a reference into the table, so Default on that reference changes the
// stored value.
TEST(Hash, GetAddsAMissingKeyWithANullValue) {
  HASH table(STRING("b=2\nd=4"));
  EXPECT_EQ(table.IndexOf("c"), -1);
  EXPECT_EQ(table.Count(), 2);
  STRING &value = table.Get("C");
  EXPECT_TRUE(value.IsNull());
  EXPECT_TRUE(table.Exists("c"));
  EXPECT_EQ(table.IndexOf("c"), 1);
  EXPECT_EQ(table.Count(), 3);
  value.Default(STRING("three"));
  EXPECT_EQ(Text(table.Get("c")), "three");
  // A value created by Get has block size 96, while a stored key uses block size 8.
  EXPECT_EQ(table.Get("a").GetBlockSize(), 96);
  EXPECT_EQ(table.Keys().Get(0)->GetBlockSize(), 8);
  EXPECT_FALSE(table.Delete("missing"));
}

// "novalue" has no '=' and is reported once and skipped. The key "bad\q" is not unescaped, so its
// unknown escape raises no "FALSE" report. That leaves 2 entries.
TEST(Hash, LinesWithoutEqualsAreReported) {
  INFOLDER here;
  HASH table(STRING("novalue\nA=1\nbad\\q=x"));
  EXPECT_EQ(AssertionsLogged("item.Find(\"=\")"), 1);
  EXPECT_EQ(AssertionsLogged("FALSE"), 0);
  EXPECT_EQ(table.Count(), 2);
}

// An unknown escape in a value is reported once and loses its backslash: "x\qy" becomes "xqy".
TEST(Hash, UnknownEscapesAreReported) {
  INFOLDER here;
  HASH table(STRING("A=x\\qy"));
  EXPECT_EQ(AssertionsLogged("FALSE"), 1);
  EXPECT_EQ(Text(table.Get("A")), "xqy");
}

// The copy and the assigned table must not see the later edits to source. Assigning also drops the
// "old" entry that assigned held before, and the handle and key travel with the entries.
TEST(Hash, CopiesAreDeep) {
  HASH source(STRING("#Handle=3\n#Key=k\nA=1"));
  HASH copy(source);
  HASH assigned;
  assigned.Get("old");
  assigned = source;
  source.Get("A").Append("changed");
  source.Get("B");
  for (HASH *table : {&copy, &assigned}) {
    EXPECT_EQ(Entries(*table), (ENTRIES{{"A", "1"}}));
    EXPECT_EQ(table->GetHandle(), 3);
    EXPECT_EQ(Text(table->GetKey()), "k");
  }
}

// Load replaces the entries, so "stale" is gone, and it decodes escapes in values. A failed Load
// returns false and leaves both the entries and the key as they were.
TEST(HashLoad, ReadsTextFilesAndKeepsTheTableOnFailure) {
  TEMPFOLDER temp;
  std::string path = temp.File("setup.cfg");
  ASSERT_TRUE(TESTSUPPORT::WriteFile(path, "#Key=abc\r\nAppName=Demo\r\nWelcomeMsg=Hi\\nthere\r\n"));
  HASH table;
  table.Get("stale");
  ASSERT_TRUE(table.Load(path.c_str()));
  EXPECT_EQ(Entries(table), (ENTRIES{{"AppName", "Demo"}, {"WelcomeMsg", "Hi\nthere"}}));
  EXPECT_FALSE(table.Load(temp.File("missing.cfg").c_str()));
  EXPECT_EQ(table.Count(), 2);
  EXPECT_EQ(Text(table.GetKey()), "abc");
  // A file without "#Key=" keeps the Key the table had.
  ASSERT_TRUE(TESTSUPPORT::WriteFile(path, ""));
  ASSERT_TRUE(table.Load(path.c_str()));
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(Text(table.GetKey()), "abc");
}

// Hostile files: every kind of garbage returns, and quickly.
TEST(HashLoad, GarbageNeverCrashesOrHangs) {
  INFOLDER here;
  // A fixed seed makes every run load the same random bytes.
  std::mt19937 random(4711);
  std::vector<std::string> inputs;
  for (int i = 0; i < 20; i++) {
    // Each random input is between 1 and 4000 bytes long.
    std::string bytes(1 + random() % 4000, '\0');
    for (char &c : bytes)
      c = static_cast<char>(random());
    inputs.push_back(bytes);
  }
  // One 200000-byte value, followed by a 100000-byte key.
  inputs.push_back("A=" + std::string(200000, 'v') + "\n" + std::string(100000, 'k') + "=1");
  // Escapes cut off by a line end or by the end of the file, including a trailing lone backslash.
  inputs.push_back("A=\\\nB=\\x\nC=\\x4\nD=x\\\n\\=\\\\\\");
  // Encoded values that are unclosed, partial, empty, nested or full of non-encoding characters.
  inputs.push_back("A=={{\nB=={{SGVs\nC=={{}}\nD=={{{{}}}}\nE=={{!!!!=}}\nF=={{");
  inputs.push_back(std::string(3000, '\n') + std::string(3000, '='));
  std::string many;
  // The 20000 keys are written in descending order, so the table has to sort every one of them.
  for (int i = 20000; i > 0; i--)
    many += "key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  inputs.push_back(many);
  auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < inputs.size(); i++) {
    ASSERT_TRUE(TESTSUPPORT::WriteFile("garbage.cfg", inputs[i]));
    HASH table;
    EXPECT_TRUE(table.Load("garbage.cfg")) << i;
    // Get runs on each loaded table, so lookup and insertion also work on whatever the parse left
    // behind.
    table.Get("A");
    EXPECT_LE(table.Count(), static_cast<int>(inputs[i].size()));
  }
  HASH many_keys(STRING(many.c_str()));
  EXPECT_EQ(many_keys.Count(), 20000);
  // "key1" is found without case, and it sorts first because it is a prefix of "key10" and every
  // later key sorts after it.
  EXPECT_EQ(Text(many_keys.Get("KEY1")), "1");
  EXPECT_EQ(many_keys.IndexOf("key1"), 0);
  // All 25 loads plus the 20000-key parse share one 60-second limit.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 60.0);
}
