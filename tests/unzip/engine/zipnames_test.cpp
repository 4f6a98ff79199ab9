// Stored member names mapped to the parts of their path below the extraction root; names that
// would leave the root or address a device are refused.
#include "unzip/zipnames.h"

#include <gtest/gtest.h>

// One row: the stored name, the ZipMapName result expected, the path parts expected, and the rules
// the name is mapped under. The parts are compared only for file and folder results.
struct NAME_CASE {
  const char *stored;
  ZIPNAME_RESULT result;
  const char *parts; // joined with "|"
  ZIPNAME_RULES rules;
};

// All three rules off. Going by the rows, the first drops the folders, the second turns blanks
// into "_", and the third keeps a ";" suffix such as ";12".
static const ZIPNAME_RULES PLAIN = {false, false, false};

// Empty and "." parts are dropped. Any ".." gives ZIPNAME_OUTSIDE, even where it would stay
// inside, as in "sub/../x.txt". Device names are refused even with an extension or a trailing
// blank, as in "CON.txt" and "com1 .log", while "com10.txt" and "console.txt" pass. A ":" becomes
// "_", and control characters vanish. A name that has nothing left, such as "\x01\x02" or "sub/.",
// is EMPTY. Control-V (0x16) quotes the byte after it: before ":" or "/" the name is refused, and
// before 0x01 that byte is kept.
static const NAME_CASE NAME_CASES[] = {
    {"readme.txt", ZIPNAME_FILE, "readme.txt", PLAIN},
    {"a/b/c.txt", ZIPNAME_FILE, "a|b|c.txt", PLAIN},
    {"a/b/", ZIPNAME_FOLDER, "a|b", PLAIN},
    {"./a//b.txt", ZIPNAME_FILE, "a|b.txt", PLAIN},
    {"./x.txt", ZIPNAME_FILE, "x.txt", PLAIN},
    {"./a/./b.txt", ZIPNAME_FILE, "a|b.txt", PLAIN},
    {"./", ZIPNAME_FOLDER, "", PLAIN},
    {".", ZIPNAME_DOTS, "", PLAIN},
    {"./.", ZIPNAME_DOTS, "", PLAIN},
    {"a/./../../x", ZIPNAME_OUTSIDE, "", PLAIN},
    {"with blank.txt", ZIPNAME_FILE, "with blank.txt", PLAIN},
    {"with blank.txt", ZIPNAME_FILE, "with_blank.txt", {false, true, false}},
    {"colon:name.txt", ZIPNAME_FILE, "colon_name.txt", PLAIN},
    {"ctrl\x01"
     "char.txt",
     ZIPNAME_FILE, "ctrlchar.txt", PLAIN},
    {"file.txt;12", ZIPNAME_FILE, "file.txt", PLAIN},
    {"file.txt;12", ZIPNAME_FILE, "file.txt;12", {false, false, true}},
    {"file;v2.txt", ZIPNAME_FILE, "file;v2.txt", PLAIN},
    {"deep/sub/name.txt", ZIPNAME_FILE, "name.txt", {true, false, false}},
    {"deep/sub/", ZIPNAME_FOLDER, "", {true, false, false}},
    {"nul.txt.bak/x", ZIPNAME_OUTSIDE, "", PLAIN},
    {"../evil.txt", ZIPNAME_OUTSIDE, "", PLAIN},
    {"sub/../../evil.txt", ZIPNAME_OUTSIDE, "", PLAIN},
    {"sub/../x.txt", ZIPNAME_OUTSIDE, "", PLAIN},
    {"/absolute.txt", ZIPNAME_OUTSIDE, "", PLAIN},
    {"C:/drive.txt", ZIPNAME_OUTSIDE, "", PLAIN},
    {"c:drive.txt", ZIPNAME_OUTSIDE, "", PLAIN},
    {"nul", ZIPNAME_OUTSIDE, "", PLAIN},
    {"CON.txt", ZIPNAME_OUTSIDE, "", PLAIN},
    {"sub/aux", ZIPNAME_OUTSIDE, "", PLAIN},
    {"com1 .log", ZIPNAME_OUTSIDE, "", PLAIN},
    {"LPT9", ZIPNAME_OUTSIDE, "", PLAIN},
    {"conin$", ZIPNAME_OUTSIDE, "", PLAIN},
    {"com10.txt", ZIPNAME_FILE, "com10.txt", PLAIN},
    {"console.txt", ZIPNAME_FILE, "console.txt", PLAIN},
    {"a\x16:b.txt", ZIPNAME_OUTSIDE, "", PLAIN}, // Control-V may not smuggle a ":" in
    {"a\x16/b.txt", ZIPNAME_OUTSIDE, "", PLAIN},
    {"a\x16"
     "\x01"
     "b.txt",
     ZIPNAME_FILE,
     "a\x01"
     "b.txt",
     PLAIN},
    {"dots/.../x.txt", ZIPNAME_OUTSIDE, "", PLAIN},
    {"sub/ ../x.txt", ZIPNAME_OUTSIDE, "", PLAIN},
    {"", ZIPNAME_EMPTY, "", PLAIN},
    {"\x01\x02", ZIPNAME_EMPTY, "", PLAIN},
    {"sub/.", ZIPNAME_EMPTY, "", PLAIN},
};

class ZIPNAMES : public testing::TestWithParam<NAME_CASE> {};

TEST_P(ZIPNAMES, MapsOrRefuses) {
  const NAME_CASE &c = GetParam();
  std::vector<std::string> parts;
  // ZipMapName fills parts, but the parts of a refused, empty or dots-only name are never read.
  ZIPNAME_RESULT result = ZipMapName(c.stored, c.rules, &parts);
  EXPECT_EQ(result, c.result) << c.stored;
  if (result == ZIPNAME_FILE || result == ZIPNAME_FOLDER) {
    std::string joined;
    // Joining gives "a|b|c.txt" for {"a", "b", "c.txt"}, and "" for no parts, as with the folder
    // "./".
    for (const std::string &part : parts)
      joined += (joined.empty() ? "" : "|") + part;
    EXPECT_EQ(joined, c.parts) << c.stored;
  }
}

// Each NAME_CASES row runs as its own instance of MapsOrRefuses.
INSTANTIATE_TEST_SUITE_P(TABLE, ZIPNAMES, testing::ValuesIn(NAME_CASES));
