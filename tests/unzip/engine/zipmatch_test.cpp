// The member-name wildcard matcher, and the literal patterns the wrapper hands to the engine.
#include "unzip/zipmatch.h"

#include <gtest/gtest.h>

// One row of the matcher table: the pattern, the member name, whether case is ignored, and whether
// ZipMatch must report a match.
struct MATCH_CASE {
  const char *pattern;
  const char *name;
  bool ignoreCase;
  bool matches;
};

// The rows fix the rules. "*" also crosses "/", so "*.txt" takes "a/b.txt". "?" needs exactly one
// character, so ".txt" fails "?.txt". Both "!" and "^" negate a set. A backslash escapes the next
// character, even inside a set. A set without "]" matches nothing. A null pattern or name matches
// nothing. The "*a*a*a*a*a*b" row runs against 64 "a"s with no "b" to end on, so it must come back
// false.
static const MATCH_CASE MATCH_CASES[] = {
    {"readme.txt", "readme.txt", false, true},
    {"readme.txt", "README.TXT", false, false},
    {"readme.txt", "README.TXT", true, true},
    {"*", "", false, true},
    {"*", "any/path/at.all", false, true},
    {"*.txt", "a/b.txt", false, true},
    {"*.txt", "a.txt.bak", false, false},
    {"a*b*c", "aXXbYYc", false, true},
    {"a*b*c", "aXXbYY", false, false},
    {"*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false, false},
    {"?.txt", "a.txt", false, true},
    {"?.txt", ".txt", false, false},
    {"[abc].txt", "b.txt", false, true},
    {"[abc].txt", "d.txt", false, false},
    {"[!abc].txt", "d.txt", false, true},
    {"[^abc].txt", "a.txt", false, false},
    {"[a-c]x", "bx", false, true},
    {"[a-c]x", "dx", false, false},
    {"[A-C]x", "bx", true, true},
    {"[a\\]]x", "]x", false, true},
    {"[abc.txt", "a.txt", false, false}, // a set without its "]" matches nothing
    {"\\*.txt", "*.txt", false, true},
    {"\\*.txt", "a.txt", false, false},
    {"file[[]1].txt", "file[1].txt", false, true},
    {"", "", false, true},
    {"", "a", false, false},
    {"a", "", false, false},
    {nullptr, "a", false, false},
    {"a", nullptr, false, false},
};

class ZIPMATCH : public testing::TestWithParam<MATCH_CASE> {};

TEST_P(ZIPMATCH, MatchesAsTheRulesSay) {
  const MATCH_CASE &c = GetParam();
  // Streaming a null char pointer is undefined, so the failure message prints "<null>" in its
  // place.
  EXPECT_EQ(ZipMatch(c.pattern, c.name, c.ignoreCase), c.matches)
      << (c.pattern ? c.pattern : "<null>") << " vs " << (c.name ? c.name : "<null>");
}

// Each MATCH_CASES row runs as its own instance of MatchesAsTheRulesSay.
INSTANTIATE_TEST_SUITE_P(TABLE, ZIPMATCH, testing::ValuesIn(MATCH_CASES));

// Each of these names holds at least one of "[", "]", "?" or "*", and its literal pattern must
// still match the name byte for byte.
TEST(ZIPLITERALPATTERN, MatchesOnlyTheNameItself) {
  const char *names[] = {"file[1].txt", "what?.txt", "star*.txt", "plain.txt", "a]b"};
  for (const char *name : names) {
    std::string pattern = ZipLiteralPattern(name);
    EXPECT_TRUE(ZipMatch(pattern.c_str(), name, false)) << name << " as " << pattern;
  }
  // The literal form must also strip the wildcards of their meaning: read as a pattern,
  // "file[1].txt" would take "file1.txt" and "what?.txt" would take "whatX.txt", but their literal
  // forms must not.
  EXPECT_FALSE(ZipMatch(ZipLiteralPattern("file[1].txt").c_str(), "file1.txt", false));
  EXPECT_FALSE(ZipMatch(ZipLiteralPattern("what?.txt").c_str(), "whatX.txt", false));
}
