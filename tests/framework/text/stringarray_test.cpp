// DYNARRAY, STRINGARRAY and WSTRINGARRAY: splitting, reading files, growth, searching, ordering, copies,
// the reports on misuse and the lock shared between threads.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/os/filename.h"
#include "framework/text/stringarray.h"
#include "tests/support/testsupport.h"

using TESTSUPPORT::AssertionsLogged;
using TESTSUPPORT::INFOLDER;
using TESTSUPPORT::TEMPFOLDER;

namespace {

// Null items show as "<null>", so a null item and an empty item can be told apart.
std::vector<std::string> Items(const STRINGARRAY &array) {
  std::vector<std::string> items;
  for (int i = 0; i < array.Count(); i++) {
    const STRING *item = array.Get(i);
    items.push_back(item->IsNull() ? "<null>" : std::string(item->Ptr(), item->Length()));
  }
  return items;
}

STRINGARRAY Make(std::initializer_list<const char *> texts) {
  STRINGARRAY array;
  for (const char *text : texts)
    array.Add(STRING(text));
  return array;
}

// Token is a set of separator characters: each one of them splits on its own, as "a;b|c" with ";|"
// shows.
struct SPLITCASE {
  const char *Source;
  const char *Token;
  std::vector<std::string> Expected;
};

class StringArraySplit : public ::testing::TestWithParam<SPLITCASE> {};

} // namespace

// "a,b,,c" has 3 separators and gives 4 items, including the empty one. A null source gives no
// items at all, while an empty source gives one empty item. "\r" is not a separator here, so it
// stays in "x\r".
TEST_P(StringArraySplit, GivesOneItemMoreThanSeparators) {
  const SPLITCASE &c = GetParam();
  STRINGARRAY array(c.Source ? STRING(c.Source) : STRING(), c.Token);
  EXPECT_EQ(Items(array), c.Expected);
  EXPECT_STREQ(array.GetTypeName(), "STRINGARRAY");
}

INSTANTIATE_TEST_SUITE_P(Cases, StringArraySplit,
                         ::testing::Values(SPLITCASE{"a,b,,c", ",", {"a", "b", "", "c"}},
                                           SPLITCASE{"a,", ",", {"a", ""}}, SPLITCASE{"", ",", {""}},
                                           SPLITCASE{nullptr, ",", {}}, SPLITCASE{"a;b|c", ";|", {"a", "b", "c"}},
                                           SPLITCASE{"abc", ",", {"abc"}},
                                           SPLITCASE{"x\r\ny\n", "\n", {"x\r", "y", ""}}));

// Load returns the number of lines read, strips "\n" and "\r\n", and does not add an item after a
// final line end. "one\n\n" still gives an empty second line. With FALSE, "\\n" is kept as
// written.
TEST(StringArrayLoad, FilesWithAndWithoutFinalLineEnd) {
  TEMPFOLDER temp;
  struct {
    std::string Content;
    std::vector<std::string> Expected;
  } cases[] = {
      {"one\ntwo\nthree", {"one", "two", "three"}},
      {"one\r\ntwo\r\nthree\r\n", {"one", "two", "three"}},
      {"one\n\n", {"one", ""}},
      {"\n", {""}},
      {"", {}},
      {"a\tb\\n\n", {"a\tb\\n"}},
  };
  for (const auto &c : cases) {
    std::string path = temp.File("lines.txt");
    ASSERT_TRUE(TESTSUPPORT::WriteFile(path, c.Content));
    STRINGARRAY array;
    EXPECT_EQ(array.Load(path.c_str(), FALSE), static_cast<int>(c.Expected.size())) << c.Content;
    EXPECT_EQ(Items(array), c.Expected) << c.Content;
  }
}

TEST(StringArrayLoad, LongLinesAreReadWhole) {
  TEMPFOLDER temp;
  std::string longline(100000, 'x');
  // The two marked bytes make a line that was broken or shifted near this point differ from the
  // expected text.
  longline[32766] = 'y';
  longline[32767] = 'z';
  std::string path = temp.File("long.txt");
  ASSERT_TRUE(TESTSUPPORT::WriteFile(path, "short\n" + longline + "\nend"));
  STRINGARRAY array;
  EXPECT_EQ(array.Load(path.c_str(), FALSE), 3);
  EXPECT_EQ(Items(array), (std::vector<std::string>{"short", longline, "end"}));
}

// With TRUE, "a\\tb" is decoded to a tab, and the loaded lines go before the item already held. A
// missing file returns 0 and keeps all 3 items.
TEST(StringArrayLoad, LinesGoInFrontOfItemsHeld) {
  TEMPFOLDER temp;
  std::string path = temp.File("lines.txt");
  ASSERT_TRUE(TESTSUPPORT::WriteFile(path, "a\\tb\nc\n"));
  STRINGARRAY array = Make({"held"});
  EXPECT_EQ(array.Load(path.c_str(), TRUE), 2);
  EXPECT_EQ(Items(array), (std::vector<std::string>{"a\tb", "c", "held"}));
  EXPECT_EQ(array.Load(temp.File("missing.txt").c_str(), FALSE), 0);
  EXPECT_EQ(array.Count(), 3);
}

// Both the "%NAME%" and "$(NAME)" spellings expand to the folder that ShellStringSet set, and the
// trailing '/' after the file name is accepted.
TEST(StringArrayLoad, ShellStringsInThePathAreExpanded) {
  INFOLDER here;
  ASSERT_TRUE(TESTSUPPORT::WriteFile("lines.txt", "x\n"));
  ShellStringSet("%ORLIXLINESTEST%", here.Folder().Path().c_str(), 0);
  TESTSUPPORT::INFOLDER elsewhere;
  for (const char *path : {"%ORLIXLINESTEST%\\lines.txt", "$(ORLIXLINESTEST)/lines.txt/"}) {
    STRINGARRAY array;
    EXPECT_EQ(array.Load(path, FALSE), 1) << path;
  }
}

// The array starts with room for 64 items, and 64 Adds fill it without growing. Inserting at
// position 64, which equals the count, is allowed and grows the room to 128.
TEST(DynArray, InsertGrowsByItsStep) {
  STRINGARRAY array;
  EXPECT_EQ(array.GetMaxItems(), 64);
  for (int i = 0; i < 64; i++)
    array.Add(STRING(i));
  EXPECT_EQ(array.GetMaxItems(), 64);
  // Inserting at 0 shifts every item up by one, so "0" moves to index 1 and "last" moves from 64
  // to 65.
  EXPECT_EQ(array.Insert(64, STRING("last")), 64);
  EXPECT_EQ(array.GetMaxItems(), 128);
  EXPECT_EQ(array.Insert(0, STRING("first")), 0);
  EXPECT_STREQ(array.Get(0)->Ptr(), "first");
  EXPECT_STREQ(array.Get(1)->Ptr(), "0");
  EXPECT_STREQ(array.Get(65)->Ptr(), "last");
}

// Add stores its own copy, including code page 866, so the later Append on text does not reach it.
// Get returns the stored item itself, so appending through it changes the array.
TEST(DynArray, ItemsAreCopiesKeepingTheirCodePage) {
  STRING text("abc", 866);
  STRINGARRAY array;
  array.Add(text);
  text.Append("d");
  EXPECT_STREQ(array.Get(0)->Ptr(), "abc");
  EXPECT_EQ(array.Get(0)->GetCodePage(), 866);
  array.Get(0)->Append("!");
  EXPECT_STREQ(array.Get(0)->Ptr(), "abc!");
}

// After the delete only 2 items remain, so Get(2) is out of range: it returns nullptr and is
// reported once.
TEST(DynArray, DeleteItemClearsTheFreedSlot) {
  STRINGARRAY array = Make({"a", "b", "c"});
  EXPECT_TRUE(array.DeleteItem(0));
  EXPECT_EQ(Items(array), (std::vector<std::string>{"b", "c"}));
  INFOLDER here;
  EXPECT_EQ(array.Get(2), nullptr);
  EXPECT_EQ(AssertionsLogged("FALSE"), 1);
  array.DeleteAll();
  EXPECT_EQ(array.Count(), 0);
  // DeleteAll empties the array but keeps its room of 64. Clear drops the room to 0, and Add still
  // works afterwards.
  EXPECT_EQ(array.GetMaxItems(), 64);
  array.Clear();
  EXPECT_EQ(array.GetMaxItems(), 0);
  EXPECT_EQ(array.Add(STRING("again")), 0);
}

// Insert accepts positions up to the count, but Swap and DeleteItem need a position below the
// count. Each refusal returns -1 or false, is reported with its condition, and leaves all five
// items in place.
TEST(DynArray, MisuseIsReportedAndChangesNothing) {
  INFOLDER here;
  STRINGARRAY array = Make({"a", "b", "c", "d", "e"});
  EXPECT_EQ(array.Insert(7, STRING("x")), -1);
  EXPECT_EQ(AssertionsLogged("pos>=0 && pos<=this->ItemCount"), 1);
  // The report gives the bad position and the count as "7/5".
  EXPECT_NE(TESTSUPPORT::ReadFile("assert.log").find("7/5"), std::string::npos);
  EXPECT_FALSE(array.Swap(0, 5));
  EXPECT_EQ(AssertionsLogged("pos2>=0 && pos2<this->ItemCount"), 1);
  EXPECT_FALSE(array.Swap(-1, 0));
  EXPECT_EQ(AssertionsLogged("pos1>=0 && pos1<this->ItemCount"), 1);
  EXPECT_FALSE(array.DeleteItem(5));
  EXPECT_EQ(AssertionsLogged("pos>=0 && pos<this->ItemCount"), 1);
  EXPECT_EQ(array.Get(-1), nullptr);
  EXPECT_NE(TESTSUPPORT::ReadFile("assert.log").find("type= STRINGARRAY"), std::string::npos);
  EXPECT_EQ(Items(array), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_TRUE(array.Swap(0, 4));
  EXPECT_EQ(Items(array), (std::vector<std::string>{"e", "b", "c", "d", "a"}));
}

TEST(DynArray, AFullArrayWithoutGrowthIsReported) {
  INFOLDER here;
  // With these arguments the array holds one item and cannot grow, so the second Add returns -1
  // and is reported.
  DYNARRAY<STRING> array(1, 0);
  EXPECT_EQ(array.Add(STRING("one")), 0);
  EXPECT_EQ(array.Add(STRING("two")), -1);
  EXPECT_EQ(AssertionsLogged("this->ItemCount<this->MaxItems"), 1);
  // A plain DYNARRAY<STRING> reports Compare and returns 0.
  EXPECT_EQ(array.Compare(array.Get(0), array.Get(0), 0), 0);
  EXPECT_EQ(AssertionsLogged("FALSE"), 1);
}

// Mode 0 matches whole items without case: "abc" finds "ABC", but "ab" does not. Mode 1 matches a
// prefix without case, and "" matches item 0. Mode 2 finds "WORLD" inside "Hello World". Mode 3
// compares as numbers, so "07" finds "7" and "8" finds nothing.
TEST(DynArray, SearchModes) {
  STRINGARRAY array = Make({"xyz", "ABC", "7", "Hello World"});
  struct {
    const char *Text;
    int Mode;
    int Expected;
  } cases[] = {{"abc", 0, 1}, {"ab", 0, -1}, {"ab", 1, 1}, {"bc", 1, -1},     {"WORLD", 2, 3},
               {"07", 3, 2},  {"8", 3, -1},  {"", 1, 0},   {"missing", 2, -1}};
  for (const auto &c : cases)
    EXPECT_EQ(array.Search(c.Text, c.Mode), c.Expected) << c.Text << " mode " << c.Mode;
}

TEST(DynArray, CopiesAreDeep) {
  STRINGARRAY source = Make({"a", "b"});
  STRINGARRAY copy(source);
  STRINGARRAY assigned = Make({"old1", "old2", "old3"});
  assigned = source;
  source.Get(0)->Append("changed");
  source.Add(STRING("c"));
  EXPECT_EQ(Items(copy), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Items(assigned), (std::vector<std::string>{"a", "b"}));
  // Assigning an array to itself must keep its two items.
  assigned = assigned;
  EXPECT_EQ(assigned.Count(), 2);
}

// As numbers 10 is greater than 9, but as text "10" comes before "9". Without flags "abc" sorts
// after "ABD" because lower-case letters come after upper-case ones, while with NOCASE it sorts
// before.
TEST(DynArray, CompareFlags) {
  STRINGARRAY array = Make({"10", "9", "abc", "ABD", "_x", "a"});
  EXPECT_GT(array.Compare(array.Get(0), array.Get(1), STRINGARRAY_COMPARE_NUMBER), 0);
  EXPECT_LT(array.Compare(array.Get(0), array.Get(1), 0), 0);
  EXPECT_LT(array.Compare(array.Get(2), array.Get(3), STRINGARRAY_COMPARE_NOCASE), 0);
  EXPECT_GT(array.Compare(array.Get(2), array.Get(3), 0), 0);
  // The C library folds to lower case: "_" sorts before every letter.
  EXPECT_LT(array.Compare(array.Get(4), array.Get(5), STRINGARRAY_COMPARE_NOCASE), 0);
}

TEST(DynArray, WideArrays) {
  WSTRINGARRAY array;
  EXPECT_STREQ(array.GetTypeName(), "WSTRINGARRAY");
  array.Add(WSTRING(L"10"));
  array.Add(WSTRING(L"9"));
  array.Add(WSTRING(L"Zebra"));
  EXPECT_GT(array.Compare(array.Get(0), array.Get(1), STRINGARRAY_COMPARE_NUMBER), 0);
  EXPECT_LT(array.Compare(array.Get(0), array.Get(1), 0), 0);
  EXPECT_EQ(array.Compare(array.Get(2), array.Get(2), STRINGARRAY_COMPARE_NOCASE), 0);
  // A wide array is searched with narrow text: "zeb" finds "Zebra" by prefix without case.
  EXPECT_EQ(array.Search("zeb", DYNARRAY_SEARCH_PREFIX), 2);
  WSTRINGARRAY copy(array);
  array.DeleteItem(2);
  EXPECT_EQ(copy.Count(), 3);
  EXPECT_EQ(std::wstring(copy.Get(2)->Ptr()), L"Zebra");
}

// Each thread adds 200 items and deletes one on every odd i, which is 100 deletes. Across 4
// threads that is 800 adds and 400 deletes, leaving 400; any lost update would change this count.
TEST(DynArray, ThreadsShareOneArray) {
  STRINGARRAY array;
  const int THREADS = 4, EACH = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; t++)
    threads.emplace_back([&array, t] {
      for (int i = 0; i < EACH; i++) {
        array.Add(STRING(t * EACH + i));
        if (i % 2)
          array.DeleteItem(0);
      }
    });
  for (std::thread &thread : threads)
    thread.join();
  EXPECT_EQ(array.Count(), THREADS * EACH / 2);
}

// While this thread holds the lock, another thread's Lock(50) gives up and returns false.
TEST(DynArray, LockSpansSeveralOperations) {
  STRINGARRAY array = Make({"a"});
  ASSERT_TRUE(array.Lock(-1));
  BOOL obtained = TRUE;
  std::thread other([&array, &obtained] { obtained = array.Lock(50); });
  other.join();
  EXPECT_FALSE(obtained);
  // The holder can still Add while it holds the lock, so Add taking the lock again from the same
  // thread does not block.
  array.Add(STRING("b"));
  EXPECT_TRUE(array.Unlock());
  std::thread later([&array, &obtained] {
    obtained = array.Lock(1000);
    if (obtained)
      array.Unlock();
  });
  later.join();
  EXPECT_TRUE(obtained);
}
