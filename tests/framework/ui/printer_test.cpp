// Printing on the test prefix's PostScript printer: the dialog, the document on paper and the layout of
// text in character cells, read back from the PostScript the driver wrote.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include <dlgs.h>

#include "framework/ui/printer_win32.h"
#include "tests/support/casename.h"
#include "tests/support/printout.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

using TESTSUPPORT::PRINTOUT;
using TESTSUPPORT::PSDOCUMENT;

namespace {

// Prints through PRINTER and checks the result by reading back what the driver wrote: PRINTOUT
// yields a PSDOCUMENT with title, page count and each page's glyphs, and PageLines turns the
// glyphs into text lines from the frame's top-left corner and the measured character cell. The
// PrintedDocument fixture keeps the order the printer needs: printer dialog, font, margins,
// StartDoc, NewPage, and only then the cell size and frame. The dialog and direct-mode tests use
// their own PRINTER and PRINTOUT instead of the fixture.
typedef std::vector<std::string> LINES;

// One document set up as the licence page prints it: default printer, "Courier New" 12 points,
// margins 25, 25, 15 and 20 mm, named "ORDER".
class PrintedDocument : public ::testing::Test {
protected:
  // left and right are the side margins in millimetres.
  void Begin(BOOL noautocr = FALSE, int left = 25, int right = 15) {
    // Begin is split into these two steps so that a test can write before the first page exists.
    StartDocument(noautocr, left, right);
    StartFirstPage();
  }

  void StartDocument(BOOL noautocr = FALSE, int left = 25, int right = 15) {
    ASSERT_TRUE(Printer.PrinterDialog(nullptr, nullptr, nullptr, -1, nullptr, TRUE, FALSE, nullptr));
    // 12 points in code page 1252; the first flag is bold, as the FW_BOLD check in the margin test
    // shows.
    Printer.SetFont("Courier New", 12, FALSE, FALSE, FALSE, 1252);
    // Margins go left, top, right, bottom, in millimetres.
    Printer.SetMargins(left, 25, right, 20);
    ASSERT_GT(Printer.StartDoc("ORDER", noautocr), 0);
  }

  void StartFirstPage() {
    ASSERT_GT(Printer.NewPage(), 0);
    // Cell and Frame are measured once the first page has started; Finish, Columns and Rows all
    // depend on them.
    Cell = Printer.GetCharSize();
    Frame = Printer.GetMargins();
    ASSERT_GT(Cell.cx, 0);
    ASSERT_GT(Cell.cy, 0);
  }

  // Ends the document and reads back each page's text in the cells the printer measured.
  std::vector<LINES> Finish() {
    Printer.EndDoc();
    // The document stays in the fixture so that tests can look at Title, Pages and the raw glyphs
    // after Finish.
    Document = Printout.Document();
    std::vector<LINES> pages;
    for (const auto &glyphs : Document.PageGlyphs)
      pages.push_back(TESTSUPPORT::PageLines(glyphs, Frame.left, Frame.top, Cell.cx, Cell.cy));
    return pages;
  }

  // Characters per line and lines per page of the frame.
  int Columns() const { return (Frame.right - Frame.left) / Cell.cx; }
  // Rows rounds up, counting a row that only partly fits: a frame 1000 units high with 60-unit
  // cells gives (1000 + 59) / 60 = 17 rows.
  int Rows() const { return (Frame.bottom - Frame.top + Cell.cy - 1) / Cell.cy; }

  // Printout is declared first, so it is constructed before Printer and destroyed after it.
  PRINTOUT Printout;
  PRINTER Printer;
  PSDOCUMENT Document;
  // Both stay zero until StartFirstPage measures them.
  SIZE Cell = {0, 0};
  RECT Frame = {0, 0, 0, 0};
};

TEST_F(PrintedDocument, ArrivesOnPaperWithItsTitleAndText) {
  TESTSUPPORT::INFOLDER here;
  Begin();
  // Both \r\n and \n end a line; \r\n twice gives one empty line, and the trailing \n adds none.
  Printer.WriteText("Licence agreement\r\n\r\n1. Grant of use\n");
  std::vector<LINES> pages = Finish();
  EXPECT_EQ(Document.Title, "ORDER");
  EXPECT_EQ(Document.Pages, 1);
  EXPECT_EQ(Printer.GetPageCount(), 1);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], (LINES{"Licence agreement", "", "1. Grant of use"}));
  // A plain print run must log no assertion containing this->hDC.
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("this->hDC"), 0);
}

TEST_F(PrintedDocument, MarginsAreMillimetresOfThePrinter) {
  ASSERT_TRUE(Printer.PrinterDialog(nullptr, nullptr, nullptr, -1, nullptr, TRUE, FALSE, nullptr));
  HDC dc = Printer.GetDeviceContext();
  int x = GetDeviceCaps(dc, LOGPIXELSX), y = GetDeviceCaps(dc, LOGPIXELSY);
  Printer.SetMargins(25, 25, 15, 20);
  RECT frame = Printer.GetMargins();
  // Millimetres become device units as mm × dpi × 10 / 254, truncated: 25 mm at 600 dpi is 150000
  // / 254 = 590. Right and bottom are counted back from the printable width and height.
  EXPECT_EQ(frame.left, 25 * x * 10 / 254);
  EXPECT_EQ(frame.top, 25 * y * 10 / 254);
  EXPECT_EQ(frame.right, GetDeviceCaps(dc, HORZRES) - 15 * x * 10 / 254);
  EXPECT_EQ(frame.bottom, GetDeviceCaps(dc, VERTRES) - 20 * y * 10 / 254);
  Printer.SetFont("Courier New", 12, TRUE, FALSE, TRUE, 1252);
  LOGFONTW font = {};
  GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof(font), &font);
  // The font height is the point size in device units, 12 × dpi / 72, which is 100 at 600 dpi.
  EXPECT_EQ(font.lfHeight, 12 * y / 72);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(font.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
  EXPECT_STREQ(font.lfFaceName, L"Courier New");
}

struct LAYOUTCASE {
  const char *Name;
  const char *Text;
  BOOL NoAutoCR;
  LINES Expected;
};

class TextLayout : public PrintedDocument, public ::testing::WithParamInterface<LAYOUTCASE> {};

TEST_P(TextLayout, PlacesCharactersInCells) {
  Begin(GetParam().NoAutoCR);
  Printer.WriteText(GetParam().Text);
  std::vector<LINES> pages = Finish();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], GetParam().Expected);
}

// Tab stops fall every eight cells counted from the margin, a backspace at the margin is dropped,
// an overstruck cell shows the later glyph, and with NoAutoCR set a line feed keeps the column
// while \r\n is still one break. The last text is split after \x1b so that the b is not read as
// part of that hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayout,
    ::testing::Values(LAYOUTCASE{"TabAtMarginMovesEightCells", "\tb", FALSE, {"        b"}},
                      LAYOUTCASE{"TabInsideMovesToNextStop", "a\tb", FALSE, {"a       b"}},
                      LAYOUTCASE{"TabAtCellEightMovesToSixteen", "12345678\tb", FALSE, {"12345678        b"}},
                      LAYOUTCASE{"BackspaceAtMarginDoesNothing", "\bab", FALSE, {"ab"}},
                      LAYOUTCASE{"BackspaceOverstrikesPreviousCell", "a\b_c", FALSE, {"_c"}},
                      LAYOUTCASE{"LineFeedReturnsToMargin", "a\nb", FALSE, {"a", "b"}},
                      LAYOUTCASE{"LineFeedWithoutReturn", "a\nb", TRUE, {"a", " b"}},
                      LAYOUTCASE{"CarriageReturnOverprints", "abc\rX", FALSE, {"Xbc"}},
                      LAYOUTCASE{"CrLfIsOneLineBreak", "a\r\n\r\nb", TRUE, {"a", "", "b"}},
                      LAYOUTCASE{"OtherControlsAreSkipped",
                                 "a\x01\x1b"
                                 "b",
                                 FALSE,
                                 {"ab"}}),
    TESTSUPPORT::CASENAME());

TEST_F(PrintedDocument, LongLineContinuesAtTheMarginSplittingWords) {
  Begin();
  int columns = Columns();
  // A ten-character word that starts four cells before the margin.
  std::string line(static_cast<size_t>(columns - 5), '.');
  line += " abcdefghij end";
  Printer.WriteText(line.c_str());
  std::vector<LINES> pages = Finish();
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 2u);
  // With 80 columns: 75 dots, the space in cell 75 and abcd in cells 76 to 79; the word is cut
  // there, not moved whole to the next line.
  EXPECT_EQ(pages[0][0], std::string(static_cast<size_t>(columns - 5), '.') + " abcd");
  EXPECT_EQ(pages[0][1], "efghij end");
}

TEST_F(PrintedDocument, FormFeedAndBottomMarginStartPages) {
  Begin();
  // The form feed closes page one after first. Second plus rows - 1 numbered lines then fill page
  // two exactly, and overflow, the next line, lands on page three.
  int rows = Rows();
  std::string text = "first\fsecond\n";
  for (int i = 1; i < rows; i++)
    text += "line " + std::to_string(i) + "\n";
  text += "overflow";
  Printer.WriteText(text.c_str());
  std::vector<LINES> pages = Finish();
  // GetPageCount and the PostScript must agree on three pages.
  EXPECT_EQ(Printer.GetPageCount(), 3);
  EXPECT_EQ(Document.Pages, 3);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0], LINES{"first"});
  ASSERT_EQ(static_cast<int>(pages[1].size()), rows);
  EXPECT_EQ(pages[1].front(), "second");
  EXPECT_EQ(pages[1].back(), "line " + std::to_string(rows - 1));
  EXPECT_EQ(pages[2], LINES{"overflow"});
}

TEST_F(PrintedDocument, HeaderShowsItsPlaceholdersAboveTheText) {
  Begin();
  // The first page is started by Begin without a header; the texts apply from the next page on.
  Printer.SetHeader(WSTRING(L"%USERNAME%"), WSTRING(L"Page %PAGE%"), WSTRING(L"%COMPUTERNAME%"));
  Printer.WriteText("one\ftwo");
  Finish();
  ASSERT_EQ(Document.PageGlyphs.size(), 2u);
  // Glyphs above Frame.top belong to the header; page one, started before SetHeader, must have
  // none.
  for (const auto &glyph : Document.PageGlyphs[0])
    EXPECT_GE(glyph.Y, Frame.top) << "an empty header prints nothing";
  std::vector<TESTSUPPORT::PSGLYPH> above;
  for (const auto &glyph : Document.PageGlyphs[1])
    if (glyph.Y < Frame.top)
      above.push_back(glyph);
  ASSERT_FALSE(above.empty());
  // The buffers start empty so that a failed call leaves an empty name.
  char user[256] = "", computer[256] = "";
  DWORD size = sizeof(user);
  GetUserNameA(user, &size);
  size = sizeof(computer);
  GetComputerNameA(computer, &size);
  // Left, centre and right on one line, in this order on paper.
  EXPECT_EQ(TESTSUPPORT::TextAt(above, above.front().Y), std::string(user) + "Page 2" + computer);
}

// Each operation holds the printer's lock: lines written from two threads at once stay whole.
TEST_F(PrintedDocument, LinesFromTwoThreadsStayWhole) {
  Begin();
  // Each writer counts itself in and spins until both have, so their 200 writes each overlap in
  // time.
  std::atomic<int> ready(0);
  auto writer = [this, &ready](const char *line) {
    ready++;
    while (ready < 2) {
    }
    for (int i = 0; i < 200; i++)
      Printer.WriteText(line);
  };
  std::thread first(writer, "aaaaaaaaaaaaaaaaaaaa\n"), second(writer, "bbbbbbbbbbbbbbbbbbbb\n");
  first.join();
  second.join();
  int lines = 0;
  for (const LINES &page : Finish())
    for (const std::string &line : page) {
      // A line mixing a and b, or shorter than 20, would show that two writes interleaved.
      EXPECT_TRUE(line == std::string(20, 'a') || line == std::string(20, 'b')) << line;
      lines++;
    }
  // 2 × 200 lines in all, over however many pages they took.
  EXPECT_EQ(lines, 400);
}

TEST_F(PrintedDocument, PaperNarrowerThanItsMarginsStillEnds) {
  // With 120 mm on each side, the expected layout is one character per line.
  Begin(FALSE, 120, 120);
  Printer.WriteText("abc");
  std::vector<LINES> pages = Finish();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], (LINES{"a", "b", "c"}));
}

TEST_F(PrintedDocument, TextBeforeTheFirstPageIsReportedAndLeftOut) {
  TESTSUPPORT::INFOLDER here;
  StartDocument();
  // WriteText before NewPage returns 1, logs one assertion naming !this->FirstPage and drops the
  // text.
  EXPECT_EQ(Printer.WriteText("lost"), 1);
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("!this->FirstPage"), 1);
  StartFirstPage();
  Printer.WriteText("kept");
  std::vector<LINES> pages = Finish();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0], LINES{"kept"});
}

TEST_F(PrintedDocument, PrintingTwiceMakesTwoDocuments) {
  TESTSUPPORT::INFOLDER here;
  // Each round has its own PRINTOUT and runs Begin again on the same PRINTER, which overwrites
  // Cell and Frame.
  for (const char *text : {"first document", "second document"}) {
    PRINTOUT printout;
    Begin();
    Printer.WriteText(text);
    Printer.EndDoc();
    PSDOCUMENT document = printout.Document();
    ASSERT_EQ(document.PageGlyphs.size(), 1u) << text;
    EXPECT_EQ(TESTSUPPORT::PageLines(document.PageGlyphs[0], Frame.left, Frame.top, Cell.cx, Cell.cy), LINES{text});
  }
  // Starting the second document must log neither assertion.
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("!this->hDC"), 0);
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("!this->hFont"), 0);
}

struct DIALOGCASE {
  const char *Name;
  // Buttons the user clicks in the print dialog, in order.
  std::vector<int> Clicks;
  BOOL Result;
  // From and To are the range the dialog leaves behind; Selection stays -1 when the dialog does
  // not touch it.
  int From, To;
  BOOL Selection;
};

class PrintDialog : public ::testing::TestWithParam<DIALOGCASE> {};

// The dialog runs on this thread while a second one clicks as the user; the range 2 to 5 is preset
// and page 4 is current.
TEST_P(PrintDialog, ReturnsTheUsersChoice) {
  PRINTOUT printout;
  PRINTER printer;
  // GetParam is static in googletest's WithParamInterface, so this capture-less lambda can read
  // the case.
  std::thread user([] {
    HWND dialog = UIDRIVER::WaitForWindow("Print", "#32770", GetCurrentProcessId(), 10000);
    for (int id : GetParam().Clicks)
      UIDRIVER::Click(dialog, id);
  });
  // A Selection of -1 shows whether the dialog wrote it: cancelling leaves it as it is.
  int from = 2, to = 5, copies = 1;
  BOOL selection = -1;
  BOOL result = printer.PrinterDialog(nullptr, &from, &to, 4, &copies, FALSE, FALSE, &selection);
  user.join();
  EXPECT_EQ(result, GetParam().Result);
  // A device context exists exactly when the user pressed OK.
  EXPECT_EQ(printer.GetDeviceContext() != nullptr, GetParam().Result != FALSE);
  EXPECT_EQ(from, GetParam().From);
  EXPECT_EQ(to, GetParam().To);
  EXPECT_EQ(selection, GetParam().Selection);
  printer.EndDoc();
  // EndDoc without StartDoc must leave no printout.
  EXPECT_FALSE(printout.Printed());
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintDialog,
                         ::testing::Values(DIALOGCASE{"Cancel", {IDCANCEL}, FALSE, 2, 5, -1},
                                           DIALOGCASE{"Ok", {IDOK}, TRUE, 2, 5, FALSE},
                                           DIALOGCASE{"SelectionThenOk", {rad2, IDOK}, TRUE, 4, 4, TRUE}),
                         TESTSUPPORT::CASENAME());

TEST(Printer, DirectModeSendsTheBytesUnchanged) {
  PRINTOUT printout;
  PRINTER printer;
  // OpenDirect names the printer itself and skips the dialog; StartDoc and NewPage still succeed.
  ASSERT_TRUE(printer.OpenDirect(TESTPRINTER_NAME));
  EXPECT_GT(printer.StartDoc("ORDER", FALSE), 0);
  EXPECT_GT(printer.NewPage(), 0);
  printer.WriteText("plain text\r\n");
  printer.WriteText(L"Gr\u00fc\u00dfe\f");
  printer.EndDoc();
  // The bytes arrive as written, with \r\n and \f kept; the wide text is expected as one byte per
  // character. The literal is split so that \xdf does not swallow the e.
  EXPECT_EQ(TESTSUPPORT::ReadFile(printout.Path()), "plain text\r\nGr\xfc\xdf"
                                                    "e\f");
}

} // namespace
