// Message-text layout, screen fonts, help without a help file and the folder browser.
#include <gtest/gtest.h>

#include <thread>

#include <windows.h>

#include <commctrl.h>

#include "framework/ui/folderbrowser_win32.h"
#include "framework/ui/helpfile_win32.h"
#include "framework/ui/windraw_win32.h"
#include "framework/ui/windows_win32.h"
#include "tests/framework/ui/uitest.h"
#include "tests/support/casename.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

namespace {

// One input to FormatMessageText and its expected result; in Expected each line break is written
// as "\r", and Force decides whether Column is applied.
struct LAYOUTCASE {
  const char *Text;
  int Column;
  BOOL Force;
  const char *Expected;
};

class MessageLayout : public ::testing::TestWithParam<LAYOUTCASE> {};

// Example: "one\ntwo\n\nthree" at column 55 gives "one two\r\rthree". A single line end joins its
// two lines with a space, and a blank line keeps two breaks. After a "##NOWRAP##" marker line, in
// either case and ended by "\n" or "\r\n", the marker is dropped and every line end stays a break.
TEST_P(MessageLayout, JoinsParagraphLinesAndKeepsMarkedBreaks) {
  EXPECT_STREQ(FormatMessageText(GetParam().Text, GetParam().Column, GetParam().Force).Ptr(), GetParam().Expected);
}

// "aaa bbb ccc" at column 2 breaks at each space only when Force is TRUE; with FALSE it stays one
// line although each word is wider than the column. An indented line starts a new line and still
// joins the line after it.
INSTANTIATE_TEST_SUITE_P(Cases, MessageLayout,
                         ::testing::Values(LAYOUTCASE{"one\ntwo\n\nthree", 55, FALSE, "one two\r\rthree"},
                                           LAYOUTCASE{"one\r\ntwo\r\n\r\nthree", 55, FALSE, "one two\r\rthree"},
                                           LAYOUTCASE{"##NOWRAP##\none\ntwo\n\nthree", 55, FALSE, "one\rtwo\r\rthree"},
                                           LAYOUTCASE{"##nowrap##\r\none\ntwo", 2, TRUE, "one\rtwo"},
                                           LAYOUTCASE{"x", 55, FALSE, "x"}, LAYOUTCASE{"", 55, FALSE, ""},
                                           LAYOUTCASE{"trailing \nblank", 55, FALSE, "trailing blank"},
                                           LAYOUTCASE{"list:\n  indented\nnext", 55, FALSE, "list:\r  indented next"},
                                           LAYOUTCASE{"aaa bbb ccc", 2, TRUE, "aaa\rbbb\rccc"},
                                           LAYOUTCASE{"aaa bbb ccc", 2, FALSE, "aaa bbb ccc"}));

// A negative lfHeight is the character height in device units. At 96 dpi, 12 points gives
// -MulDiv(12, 96, 72) = -16. The test reads the live screen dpi, so it holds on any display.
TEST(ScreenFont, HeightIsInPointsOfTheDisplay) {
  OWNEDFONT font = CreateScreenFont("Courier New", 12, TRUE, FALSE, TRUE, 1252);
  ASSERT_NE(font.Get(), nullptr);
  LOGFONTA info = {};
  GetObjectA(font.Get(), sizeof(info), &info);
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(info.lfHeight, -MulDiv(12, dpi, 72));
  EXPECT_EQ(info.lfWeight, FW_BOLD);
  EXPECT_EQ(info.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
  EXPECT_EQ(info.lfCharSet, ANSI_CHARSET);
  // The character set follows the code-page table: an OEM page gets the OEM set.
  OWNEDFONT oem = CreateScreenFont("Courier New", 12, FALSE, FALSE, TRUE, 866);
  GetObjectA(oem.Get(), sizeof(info), &info);
  EXPECT_EQ(info.lfCharSet, OEM_CHARSET);
}

// HELPFILE::Get() is shared by the whole process. After SetFile names a missing file, HasFile is
// true but topic 6 still fails to show. The empty SetFile afterwards restores the no-file state
// for later tests, and DrainMessages leaves no queued messages behind.
TEST(Help, WithoutHelpFileHelpDoesNothing) {
  WINDOW window(WS_POPUP, "help", 0, 0, 50, 50, nullptr, 5, 0, nullptr, nullptr);
  EXPECT_FALSE(HELPFILE::Get().HasFile());
  EXPECT_EQ(window.OnHelp(), 0);
  HELPFILE::Get().SetFile("missing.chm", TRUE, "5|7", "-1", nullptr);
  EXPECT_TRUE(HELPFILE::Get().HasFile());
  EXPECT_FALSE(HELPFILE::Get().ShowTopic(6));
  HELPFILE::Get().SetFile("", TRUE, "", "-1", nullptr);
  DrainMessages();
}

// The text of the folder tree's selected entry in a folder browser of this process.
std::string SelectedFolderName(HWND browser) {
  // Returns empty while the tree does not exist yet or has no selection, so a caller can keep
  // polling until the name matches.
  HWND tree = FindWindowExA(browser, nullptr, "SysTreeView32", nullptr);
  if (!tree)
    return std::string();
  HTREEITEM item = TreeView_GetSelection(tree);
  char text[MAX_PATH] = "";
  TVITEMA data = {};
  data.mask = TVIF_TEXT;
  data.hItem = item;
  data.pszText = text;
  // With the ANSI item structure the buffer size in bytes equals its size in characters.
  data.cchTextMax = sizeof(text);
  if (!item || !SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data)))
    return std::string();
  return text;
}

// Name gives the test's case name, Button is the dialog control id that gets clicked, and Chosen
// tells whether the start path is expected back.
struct BROWSECASE {
  const char *Name;
  int Button;
  bool Chosen;
};

class FolderBrowser : public ::testing::TestWithParam<BROWSECASE> {};

TEST_P(FolderBrowser, StartsAtTheFolderAndCancelGivesEmpty) {
  TESTSUPPORT::TEMPFOLDER start;
  int button = GetParam().Button;
  std::string leaf = start.Path().substr(start.Path().rfind('\\') + 1);
  // BrowseForFolder blocks this thread in the dialog until a button closes it, so a second thread
  // finds the dialog and clicks. The thread captures copies of button and leaf.
  std::thread driver([button, leaf] {
    HWND browser = UIDRIVER::WaitForWindow(nullptr, "#32770", GetCurrentProcessId(), 5000);
    if (!browser)
      return;
    // The browser selects the start folder after it opens; a click before that would pick another one.
    for (int wait = 0; wait < 100 && SelectedFolderName(browser) != leaf; wait++)
      Sleep(50);
    UIDRIVER::Click(browser, button);
  });
  // Starting from "unset" shows that cancel empties the string instead of leaving it untouched.
  STRING chosen("unset");
  BrowseForFolder(chosen, nullptr, "Pick a folder", start.Path().c_str(), 0);
  driver.join();
  EXPECT_STREQ(chosen.Ptr(), GetParam().Chosen ? start.Path().c_str() : "");
}

// Cancel first: Wine's shell fills the folder tree of its first browser too late for the start selection.
INSTANTIATE_TEST_SUITE_P(Answers, FolderBrowser,
                         ::testing::Values(BROWSECASE{"cancel", IDCANCEL, false}, BROWSECASE{"ok", IDOK, true}),
                         TESTSUPPORT::CASENAME());

} // namespace
