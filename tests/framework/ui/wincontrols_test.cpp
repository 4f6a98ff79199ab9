// Controls on a real dialog: check notifications, list selections, creation in place of a placeholder.
#include <gtest/gtest.h>

#include <string>

#include "framework/ui/wincontrols_win32.h"
#include "tests/framework/ui/testdialogs.h"
#include "tests/framework/ui/uitest.h"

namespace {

// Exercises control wrappers on the IDD_DATA dialog. The Controls fixture creates it without an
// owner and drains the queue before and after each test, so that posted creation messages have
// run. CountCheckClicks, set as the dialog's HookProc, counts BN_CLICKED from IDC_CHECKA in
// CheckClicks, which a test resets before acting. CaptionWidth measures text the way the
// path-caption test needs: in the control's own font, plus the room of the check mark.
int CheckClicks = 0;

LRESULT CALLBACK CountCheckClicks(HWND, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_COMMAND && LOWORD(wParam) == IDC_CHECKA && HIWORD(wParam) == BN_CLICKED)
    CheckClicks++;
  return 0;
}

class Controls : public ::testing::Test {
protected:
  Controls() : Dialog(IDD_DATA, nullptr, nullptr) { DrainMessages(); }
  ~Controls() override { DrainMessages(); }
  DIALOG Dialog;
};

TEST_F(Controls, SetCheckNotifiesTheParentOnceEvenWhenUnchanged) {
  Dialog.HookProc = CountCheckClicks;
  CHECKBOX box(Dialog.Hwnd(), IDC_CHECKA);
  CheckClicks = 0;
  // SetCheck notifies the parent each time, even when the state does not change: 1, then 2.
  box.SetCheck(1);
  EXPECT_EQ(CheckClicks, 1);
  box.SetCheck(1);
  EXPECT_EQ(CheckClicks, 2);
  EXPECT_EQ(box.GetCheck(), BST_CHECKED);
}

TEST_F(Controls, SingleSelectionListHasNoSecondSelection) {
  LISTBOX list(Dialog.Hwnd(), IDC_LIST);
  list.AddString("alpha");
  list.AddString("beta");
  // -1 asks for the selected item's text, which is empty while nothing is selected.
  EXPECT_EQ(list.GetItemText(-1), "");
  EXPECT_EQ(list.GetSelection(0), -1);
  list.SetSelection(1, TRUE);
  EXPECT_EQ(list.GetSelection(0), 1);
  // GetSelection(n) gives the n-th selected index or -1; a single-selection list has no second
  // one.
  EXPECT_EQ(list.GetSelection(1), -1);
  EXPECT_STREQ(list.GetItemText(-1).Ptr(), "beta");
  list.SetSelection(1, FALSE);
  EXPECT_EQ(list.GetSelection(0), -1);
}

TEST_F(Controls, DropdownListKeepsEightBitTexts) {
  DROPDOWNLIST list(Dialog.Hwnd(), IDC_DROPLIST);
  // The literal is split so that the \xdf escape does not take the e.
  list.AddString("Gr\xfc\xdf"
                 "e");
  list.SetSelection(0, TRUE);
  EXPECT_STREQ(list.GetItemText(0).Ptr(), "Gr\xfc\xdf"
                                          "e");
}

TEST_F(Controls, ListBoxReplacesThePlaceholderInItsTabPosition) {
  HWND placeholder = GetDlgItem(Dialog.Hwnd(), IDC_PLACEHOLDER);
  HWND before = GetWindow(placeholder, GW_HWNDPREV);
  // The placeholder's rectangle is read before the list replaces it.
  RECT expected = CONTROL(Dialog.Hwnd(), IDC_PLACEHOLDER).GetRect();
  // Passing IDC_PLACEHOLDER as the last argument makes the list take over the placeholder: the old
  // window is destroyed and the list gets its id, its z-order slot and its left, top and right
  // edges.
  LISTBOX list(Dialog.Hwnd(), IDC_PLACEHOLDER, 0, IDC_PLACEHOLDER);
  ASSERT_TRUE(list.IsValid());
  EXPECT_FALSE(IsWindow(placeholder));
  EXPECT_EQ(GetDlgItem(Dialog.Hwnd(), IDC_PLACEHOLDER), list.Hwnd());
  EXPECT_EQ(GetWindow(list.Hwnd(), GW_HWNDPREV), before);
  RECT rect = list.GetRect();
  EXPECT_EQ(rect.left, expected.left);
  EXPECT_EQ(rect.top, expected.top);
  EXPECT_EQ(rect.right, expected.right);
  EXPECT_TRUE(list.IsClass("ListBox"));
}

TEST_F(Controls, NewProgressBarHasRangeZeroToHundred) {
  PROGRESSBAR bar(Dialog.Hwnd(), 950, 0, 0, 100, 10);
  PBRANGE range = {};
  // The range is read back from the control itself, not through the wrapper.
  SendMessageA(bar.Hwnd(), PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  EXPECT_EQ(range.iLow, 0);
  EXPECT_EQ(range.iHigh, 100);
  bar.SetPos(40);
  EXPECT_EQ(SendMessageA(bar.Hwnd(), PBM_GETPOS, 0, 0), 40);
}

TEST_F(Controls, WrapperOfAMissingItemIsInvalid) {
  CONTROL missing(Dialog.Hwnd(), 4242);
  EXPECT_FALSE(missing.IsValid());
  // For an id the template lacks, the wrapper is invalid and GetId answers -1.
  EXPECT_EQ(missing.GetId(), -1);
}

TEST_F(Controls, ClassTestsSeeTheStyleType) {
  EXPECT_TRUE(CONTROL(Dialog.Hwnd(), IDOK).IsPushButton());
  EXPECT_FALSE(CONTROL(Dialog.Hwnd(), IDC_CHECKA).IsPushButton());
  EXPECT_TRUE(CONTROL(Dialog.Hwnd(), IDC_DROPLIST).IsDropdownList());
  EXPECT_FALSE(CONTROL(Dialog.Hwnd(), IDC_DROPLIST).IsDropdownCombo());
}

// The caption's width in the control's font, with the room its mark takes.
LONG CaptionWidth(const CONTROL &radio, const std::string &text) {
  HDC dc = GetDC(radio.Hwnd());
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(radio.Hwnd(), WM_GETFONT, 0, 0)));
  SIZE size = {0, 0};
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
  // The old font goes back before the DC is released.
  SelectObject(dc, old);
  ReleaseDC(radio.Hwnd(), dc);
  // SM_CXMENUCHECK stands for the width of the radio mark.
  return size.cx + GetSystemMetrics(SM_CXMENUCHECK);
}

// A path that does not fit a radio button's caption loses folders from its middle, keeping its start and
// its last folder; one that fits is shown whole.
TEST_F(Controls, PathCaptionFitsTheControlWithTheStartAndTheLastFolder) {
  const int width = 400;
  CONTROL radio(Dialog.Hwnd(), 951, "BUTTON", BS_AUTORADIOBUTTON | WS_VISIBLE, 0, 0, width, 16, "", 0);
  radio.SetPathCaption(STRING("In the folder ("), STRING("C:\\QOR\\Userfiles"), STRING(")"));
  EXPECT_STREQ(radio.GetText().Ptr(), "In the folder (C:\\QOR\\Userfiles)");
  radio.SetPathCaption(STRING("In the &folder ("), STRING("C:\\R&D\\QOR"), STRING(")"));
  EXPECT_STREQ(radio.GetText().Ptr(), "In the &folder (C:\\R&&D\\QOR)") << "the folder's own & is shown";

  const std::string path = "C:\\Programme\\OrLix Software\\Terminal Emulation\\QOR\\Benutzerdateien";
  // Checked first, so that the shortening below really has something to do.
  ASSERT_GT(CaptionWidth(radio, "Im Programmordner (" + path + ")"), width) << "the whole caption must not fit";
  radio.SetPathCaption(STRING("Im Programmordner ("), STRING(path.c_str()), STRING(")"));
  std::string shown = radio.GetText().Ptr();
  // rfind with position 0 tests whether the caption starts with the prefix.
  EXPECT_EQ(shown.rfind("Im Programmordner (C:\\Programme\\", 0), 0u) << shown;
  EXPECT_NE(shown.find("\\...\\"), std::string::npos) << shown;
  // 17 is the length of \Benutzerdateien) with its leading backslash.
  EXPECT_EQ(shown.substr(shown.size() - 17), "\\Benutzerdateien)") << shown;
  EXPECT_LE(CaptionWidth(radio, shown), width) << shown;
}

} // namespace
