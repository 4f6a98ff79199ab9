// The message boxes, answered by the UI driver: title, text layout and answers.
#include <gtest/gtest.h>

#include <thread>

#include "framework/app/orlix_win32.h"
#include "framework/ui/wincontrols_win32.h"
#include "tests/framework/ui/uitest.h"
#include "tools/uidriver/uidriver.h"

namespace {

// Runs each message box function on the test thread while a thread from Answer plays the user: it
// waits up to 5 s for a dialog of class "#32770" in this process, copies its caption and text into
// a SEEN, may save a screenshot, and clicks the given button. The test joins that thread only
// after the box has returned, so SEEN is read once its writer has finished. The cases cover the
// default title, the joining of wrapped lines, the ##NOWRAP## marker, the Yes/No result and the
// owner chosen for a child window.
struct SEEN {
  std::string Caption;
  std::string Text;
};

// Answers the next message box of this process with button and tells what it showed.
std::thread Answer(int button, SEEN *seen, const char *screenshot = nullptr) {
  return std::thread([button, seen, screenshot] {
    HWND box = UIDRIVER::WaitForWindow(nullptr, "#32770", GetCurrentProcessId(), 5000);
    // With no box in time the thread ends without clicking, and the empty SEEN fails the
    // expectations.
    if (!box)
      return;
    seen->Caption = UIDRIVER::GetText(box);
    seen->Text = UIDRIVER::MessageBoxText(box);
    if (screenshot)
      UIDRIVER::SaveScreenshot(box, ScreenshotPath(screenshot).c_str());
    UIDRIVER::Click(box, button);
  });
}

TEST(MessageBoxes, NullTitleTakesTheDefaultTitle) {
  SEEN seen;
  std::thread answer = Answer(IDOK, &seen, "ui-message-box.png");
  // A single line break inside a paragraph is expected to become a space, while the blank line
  // between paragraphs shows as two \r.
  InfoMsgBox(nullptr, nullptr, "A paragraph of the message\nthat goes on in a second line.\n\nA second paragraph.");
  answer.join();
  EXPECT_EQ(seen.Caption, "Framework test title");
  EXPECT_EQ(seen.Text, "A paragraph of the message that goes on in a second line.\r\rA second paragraph.");
}

TEST(MessageBoxes, NoWrapMarkerKeepsLineBreaks) {
  SEEN seen;
  std::thread answer = Answer(IDOK, &seen);
  ErrorMsgBox(nullptr, "Kept lines", "##NOWRAP##\r\nfirst line\nsecond line");
  answer.join();
  EXPECT_EQ(seen.Caption, "Kept lines");
  EXPECT_EQ(seen.Text, "first line\rsecond line");
}

struct ANSWERCASE {
  int Button;
  BOOL Result;
};

class YesNo : public ::testing::TestWithParam<ANSWERCASE> {};

TEST_P(YesNo, OnlyYesIsTrue) {
  SEEN seen;
  std::thread answer = Answer(GetParam().Button, &seen);
  BOOL result = YesNoMsgBox(nullptr, "Question", "Go on?");
  answer.join();
  EXPECT_EQ(result, GetParam().Result);
  EXPECT_EQ(seen.Text, "Go on?");
}

INSTANTIATE_TEST_SUITE_P(Answers, YesNo, ::testing::Values(ANSWERCASE{IDYES, TRUE}, ANSWERCASE{IDNO, FALSE}));

TEST(MessageBoxes, OwnerIsTheTopLevelWindowOfAChild) {
  WINDOW parent(WS_POPUP | WS_VISIBLE, "owner", 0, 0, 200, 200, nullptr, 0, 0, nullptr, nullptr);
  CONTROL child(parent.Hwnd(), 77, "Button", WS_VISIBLE, 0, 0, 50, 20, "child", 0);
  HWND owner = nullptr;
  std::thread answer([&owner] {
    HWND box = UIDRIVER::WaitForWindow("Owned", "#32770", GetCurrentProcessId(), 5000);
    // The owner is read before the click, while the box still exists.
    owner = box ? GetWindow(box, GW_OWNER) : nullptr;
    if (box)
      UIDRIVER::Click(box, IDOK);
  });
  InfoMsgBox(child.Hwnd(), "Owned", "text");
  answer.join();
  EXPECT_EQ(owner, parent.Hwnd());
  DrainMessages();
}

} // namespace
