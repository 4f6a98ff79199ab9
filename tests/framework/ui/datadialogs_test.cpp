// Data dialogs on a real template: items round trip, disable items follow the controls, push items act.
#include <gtest/gtest.h>

#include <vector>

#include "framework/text/stringarray.h"
#include "framework/ui/datadialogs.h"
#include "tests/framework/ui/testdialogs.h"
#include "tests/framework/ui/uitest.h"
#include "tests/support/casename.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

namespace {

// A synchronous click: the dialog has reacted when it returns.
void ClickNow(HWND window, int id) {
  DWORD_PTR result = 0;
  // BM_CLICK is sent and not posted, so the button's handling has finished on return.
  // SMTO_ABORTIFHUNG and the 2000 ms limit keep a hung dialog from blocking the test, and the
  // result is ignored.
  SendMessageTimeoutA(GetDlgItem(window, id), BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
}

bool Enabled(HWND window, int id) { return IsWindowEnabled(GetDlgItem(window, id)) != FALSE; }
bool Visible(HWND window, int id) { return IsWindowVisible(GetDlgItem(window, id)) != FALSE; }
bool Checked(HWND window, int id) { return SendMessageA(GetDlgItem(window, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// A data dialog on the IDD_DATA template with an empty WINDOW as parent.
class BOX : public DATADIALOGBOX {
public:
  BOX() : DATADIALOGBOX(IDD_DATA, WINDOW(), nullptr) {}
  // The DRIVER is made on the box's handle before Process(FALSE) and lives until the modal run
  // ends, so the actions run against the open dialog. The dialog's result comes back.
  int Run(std::function<void(HWND)> actions) {
    DRIVER driver(Hwnd(), std::move(actions));
    return Process(FALSE);
  }
};

// Button 0 stands for closing the window instead of clicking a button.
struct ENDINGCASE {
  const char *Name;
  int Button;
  int Result;
  const char *Stored;
};

class EntryEnding : public ::testing::TestWithParam<ENDINGCASE> {};

// The field first shows the stored "before", then "typed" is entered. OK returns 1 and stores into
// both the STRING and the data target. The target holds 4 bytes, so it gets "typ" plus the
// terminator. Cancel and closing return 0 and change neither.
TEST_P(EntryEnding, OnlyCancelLeavesTheVariable) {
  STRING name("before");
  char buffer[4] = "";
  BOX box;
  ENTRYITEM *entry = new ENTRYITEM(IDC_EDIT, &name, 40);
  entry->SetDataTarget(buffer, sizeof(buffer));
  box.AddItem(entry);
  std::string shown;
  int button = GetParam().Button;
  int result = box.Run([button, &shown](HWND window) {
    shown = UIDRIVER::GetText(GetDlgItem(window, IDC_EDIT));
    UIDRIVER::TypeText(window, IDC_EDIT, "typed");
    if (button)
      UIDRIVER::Click(window, button);
    else
      UIDRIVER::CloseWindow(window);
  });
  EXPECT_EQ(shown, "before");
  EXPECT_EQ(result, GetParam().Result);
  EXPECT_STREQ(name.Ptr(), GetParam().Stored);
  EXPECT_STREQ(buffer, GetParam().Button == IDOK ? "typ" : "");
}

// Each case is named by CASENAME from its Name field.
INSTANTIATE_TEST_SUITE_P(Buttons, EntryEnding,
                         ::testing::Values(ENDINGCASE{"ok", IDOK, 1, "typed"},
                                           ENDINGCASE{"cancel", IDCANCEL, 0, "before"},
                                           ENDINGCASE{"close", 0, 0, "before"}),
                         TESTSUPPORT::CASENAME());

// Radio items bound to one STRING check the button whose index equals the stored value, so "1"
// checks only the second one. The extra item on IDC_RADIO2 also writes its index into a 4-byte int
// target. Picking the third and pressing OK stores "2" and 2.
TEST(DataItems, RadioGroupChecksTheStoredValueAndStoresThePick) {
  STRING choice("1");
  int number = -5;
  BOX box;
  const int radios[] = {IDC_RADIO0, IDC_RADIO1, IDC_RADIO2};
  for (int i = 0; i < 3; i++)
    box.AddItem(new RADIOITEM(radios[i], &choice, i));
  RADIOITEM *third = new RADIOITEM(IDC_RADIO2, &choice, 2);
  third->SetDataTarget(&number, 4);
  box.AddItem(third);
  bool first = true, second = false, last = true;
  box.Run([&](HWND window) {
    first = Checked(window, IDC_RADIO0);
    second = Checked(window, IDC_RADIO1);
    last = Checked(window, IDC_RADIO2);
    ClickNow(window, IDC_RADIO2);
    UIDRIVER::Click(window, IDOK);
  });
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_FALSE(last);
  EXPECT_STREQ(choice.Ptr(), "2");
  EXPECT_EQ(number, 2);
}

// Initial is the stored index as text, Shown the selection expected on opening, Stored the value
// expected after OK.
struct LISTCASE {
  const char *Initial;
  int Shown;
  const char *Pick; // NULL: leave the list as it is
  const char *Stored;
};

class ListItems : public ::testing::TestWithParam<LISTCASE> {};

// Both lists are filled from the same entries. IDC_PLACEHOLDER must end up as a real "ListBox"
// showing the same selection. Only IDC_LIST is changed, so the placeholder's value stays Initial
// after OK.
TEST_P(ListItems, SelectionRoundTrips) {
  STRINGARRAY entries(STRING("a|b|c"), "|");
  STRING value(GetParam().Initial), placed(GetParam().Initial);
  BOX box;
  box.AddItem(new LISTITEM(IDC_LIST, &value, &entries));
  box.AddItem(new LISTITEM(IDC_PLACEHOLDER, &placed, &entries));
  int shown = -2, placedshown = -2;
  std::string placedclass;
  const char *pick = GetParam().Pick;
  box.Run([&](HWND window) {
    shown = static_cast<int>(SendMessageA(GetDlgItem(window, IDC_LIST), LB_GETCURSEL, 0, 0));
    placedshown = static_cast<int>(SendMessageA(GetDlgItem(window, IDC_PLACEHOLDER), LB_GETCURSEL, 0, 0));
    char classname[32] = "";
    GetClassNameA(GetDlgItem(window, IDC_PLACEHOLDER), classname, sizeof(classname));
    placedclass = classname;
    if (pick)
      UIDRIVER::PickListEntry(window, IDC_LIST, pick);
    UIDRIVER::Click(window, IDOK);
  });
  EXPECT_EQ(shown, GetParam().Shown);
  EXPECT_EQ(placedshown, GetParam().Shown);
  EXPECT_EQ(placedclass, "ListBox");
  EXPECT_STREQ(value.Ptr(), GetParam().Stored);
  EXPECT_STREQ(placed.Ptr(), GetParam().Initial);
}

// -1 selects nothing in a multiple-selection list too (LB_SETSEL with -1 would select every entry).
TEST(ListItems, MultipleSelectionBoundToMinusOneSelectsNothing) {
  STRINGARRAY entries(STRING("a|b|c"), "|");
  STRING value("-1");
  BOX box;
  box.AddItem(new LISTITEM(IDC_MULTILIST, &value, &entries));
  LRESULT selected = -2;
  box.Run([&](HWND window) {
    // LB_GETSELCOUNT counts the selected entries, so 0 means none. After OK the value is still
    // "-1".
    selected = SendMessageA(GetDlgItem(window, IDC_MULTILIST), LB_GETSELCOUNT, 0, 0);
    UIDRIVER::Click(window, IDOK);
  });
  EXPECT_EQ(selected, 0);
  EXPECT_STREQ(value.Ptr(), "-1");
}

// "-1" shows no selection, and "1" selects "b". Picking "c" then stores its index "2".
INSTANTIATE_TEST_SUITE_P(Cases, ListItems,
                         ::testing::Values(LISTCASE{"-1", -1, nullptr, "-1"}, LISTCASE{"1", 1, "c", "2"},
                                           LISTCASE{"0", 0, nullptr, "0"}));

// DEPEND_CLEAR against "" disables IDC_NEEDSTEXT while the field is empty. Typing one character
// enables it while the dialog is still open, before any store.
TEST(DisableItems, EmptyFieldKeepsTheButtonDisabledUntilTyping) {
  STRING name("");
  BOX box;
  box.AddItem(new ENTRYITEM(IDC_EDIT, &name, 40));
  box.AddDisableItem(nullptr, IDC_NEEDSTEXT, nullptr, IDC_EDIT, DEPEND_CLEAR, "");
  bool before = true, after = false;
  box.Run([&](HWND window) {
    before = Enabled(window, IDC_NEEDSTEXT);
    UIDRIVER::TypeText(window, IDC_EDIT, "x");
    after = Enabled(window, IDC_NEEDSTEXT);
    UIDRIVER::SaveScreenshot(window, ScreenshotPath("ui-data-dialog.png").c_str());
    UIDRIVER::Click(window, IDCANCEL);
  });
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
}

// Clicks lists check boxes clicked in order. Either and Both are the expected enabled states
// afterwards.
struct DEPENDCASE {
  const char *Name;
  std::vector<int> Clicks;
  bool Either;
  bool Both;
};

class OneOrAll : public ::testing::TestWithParam<DEPENDCASE> {};

// "Either" is disabled by A or B; "Both" carries DEPEND_ALL on its entry for A only, and is disabled only
// when A and B are checked, whichever box changed last.
TEST_P(OneOrAll, DependentFollowsItsConditionsNotTheEntryThatFired) {
  BOX box;
  box.AddDisableItem(nullptr, IDC_EITHER, nullptr, IDC_CHECKA, DEPEND_SET, "");
  box.AddDisableItem(nullptr, IDC_EITHER, nullptr, IDC_CHECKB, DEPEND_SET, "");
  box.AddDisableItem(nullptr, IDC_BOTH, nullptr, IDC_CHECKA, DEPEND_SET | DEPEND_ALL, "");
  box.AddDisableItem(nullptr, IDC_BOTH, nullptr, IDC_CHECKB, DEPEND_SET, "");
  bool either = false, both = false;
  std::vector<int> clicks = GetParam().Clicks;
  // Every click is synchronous, so the dependents have been updated before their state is read.
  box.Run([&](HWND window) {
    for (int id : clicks)
      ClickNow(window, id);
    either = Enabled(window, IDC_EITHER), both = Enabled(window, IDC_BOTH);
    UIDRIVER::Click(window, IDCANCEL);
  });
  EXPECT_EQ(either, GetParam().Either);
  EXPECT_EQ(both, GetParam().Both);
}

// "both_then_a_off" unchecks A again: Both is enabled once more, while B alone keeps Either
// disabled.
INSTANTIATE_TEST_SUITE_P(
    Clicks, OneOrAll,
    ::testing::Values(DEPENDCASE{"none", {}, true, true}, DEPENDCASE{"a", {IDC_CHECKA}, false, true},
                      DEPENDCASE{"b", {IDC_CHECKB}, false, true},
                      DEPENDCASE{"a_then_b", {IDC_CHECKA, IDC_CHECKB}, false, false},
                      DEPENDCASE{"b_then_a", {IDC_CHECKB, IDC_CHECKA}, false, false},
                      DEPENDCASE{"both_then_a_off", {IDC_CHECKA, IDC_CHECKB, IDC_CHECKA}, false, true}),
    TESTSUPPORT::CASENAME());

// The hide mode of one entry belongs to the dependent: a change of the other entry's box hides it too.
TEST(DisableItems, HideModeHoldsWhicheverEntryFired) {
  // Only A's entry carries DEPEND_HIDE, yet checking B hides the field. The field also stays
  // enabled, so hiding takes the place of disabling.
  BOX box;
  box.AddDisableItem(nullptr, IDC_HIDDENEDIT, nullptr, IDC_CHECKA, DEPEND_SET | DEPEND_HIDE, "");
  box.AddDisableItem(nullptr, IDC_HIDDENEDIT, nullptr, IDC_CHECKB, DEPEND_SET, "");
  bool visible = true, enabled = false;
  box.Run([&](HWND window) {
    ClickNow(window, IDC_CHECKB);
    visible = Visible(window, IDC_HIDDENEDIT), enabled = Enabled(window, IDC_HIDDENEDIT);
    UIDRIVER::Click(window, IDCANCEL);
  });
  EXPECT_FALSE(visible);
  EXPECT_TRUE(enabled);
}

// The item binds the check box IDC_CHECKA with value 1. Stored "0" leaves it unchecked, so the
// edit field and its label start hidden. Checking the box shows both.
TEST(DisableItems, HiddenFieldTakesItsLabelAlong) {
  STRING flag("0");
  BOX box;
  box.AddItem(new RADIOITEM(IDC_CHECKA, &flag, 1)); // a check box item: its notification hides at the start
  box.AddDisableItem(nullptr, IDC_HIDDENEDIT, nullptr, IDC_CHECKA, DEPEND_CLEAR | DEPEND_HIDE, "");
  bool field[2], label[2];
  box.Run([&](HWND window) {
    field[0] = Visible(window, IDC_HIDDENEDIT), label[0] = Visible(window, IDC_HIDDENEDITLABEL);
    ClickNow(window, IDC_CHECKA);
    field[1] = Visible(window, IDC_HIDDENEDIT), label[1] = Visible(window, IDC_HIDDENEDITLABEL);
    UIDRIVER::Click(window, IDCANCEL);
  });
  EXPECT_FALSE(field[0]);
  EXPECT_FALSE(label[0]);
  EXPECT_TRUE(field[1]);
  EXPECT_TRUE(label[1]);
}

// Push callback: adds the item's value to the int behind userdata, checks that the dialog window
// exists and overwrites the item's STRING with "out".
void RecordPush(void *userdata, int value, HWND dialog, STRING *parameter) {
  *static_cast<int *>(userdata) += value;
  EXPECT_TRUE(IsWindow(dialog));
  *parameter = STRING("out");
}

// The push runs its callback with value 3 and the dialog stays open. IDC_UNBOUND has no item, so
// clicking it ends the dialog with its own id as result. The "out" written by the callback remains
// afterwards.
TEST(PushItems, PushButtonActsAndTheDialogStaysOpen) {
  STRING parameter("in");
  int pushed = 0;
  BOX box;
  box.AddItem(new PUSHITEM(IDC_PUSH, &parameter, RecordPush, &pushed, 3));
  bool open = false;
  int result = box.Run([&](HWND window) {
    ClickNow(window, IDC_PUSH);
    open = IsWindowVisible(window) != FALSE;
    UIDRIVER::Click(window, IDC_UNBOUND);
  });
  EXPECT_TRUE(open);
  EXPECT_EQ(pushed, 3);
  EXPECT_EQ(result, IDC_UNBOUND);
  EXPECT_STREQ(parameter.Ptr(), "out");
}

// Calls PutAll on the box passed as userdata, which loads every item into its control again while
// the dialog is open.
void ReloadDialog(void *box, int, HWND, STRING *) { static_cast<BOX *>(box)->PutAll(); }

// Loading the dialog again (as a page shown a second time is) keeps the list made from the placeholder.
TEST(ListItems, ListFromAPlaceholderSurvivesASecondLoad) {
  // The second load must reuse the list made from the placeholder: the same window handle, 3
  // entries, selection 2 and WS_TABSTOP.
  STRINGARRAY entries(STRING("a|b|c"), "|");
  STRING placed("2"), unused;
  BOX box;
  box.AddItem(new LISTITEM(IDC_PLACEHOLDER, &placed, &entries));
  box.AddItem(new PUSHITEM(IDC_PUSH, &unused, ReloadDialog, &box, 0));
  HWND before = nullptr, after = nullptr;
  LRESULT count = 0, selection = -2;
  LONG style = 0;
  box.Run([&](HWND window) {
    before = GetDlgItem(window, IDC_PLACEHOLDER);
    ClickNow(window, IDC_PUSH);
    after = GetDlgItem(window, IDC_PLACEHOLDER);
    count = SendMessageA(after, LB_GETCOUNT, 0, 0);
    selection = SendMessageA(after, LB_GETCURSEL, 0, 0);
    style = GetWindowLongA(after, GWL_STYLE);
    UIDRIVER::Click(window, IDOK);
  });
  EXPECT_TRUE(before != nullptr && before == after);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(selection, 2);
  EXPECT_TRUE(style & WS_TABSTOP) << "Tab reaches the list";
}

// The first item gets index 0. Once DATADIALOG_MAXITEMS items are added, the next AddItem returns
// -1 and logs exactly one assertion. The entry added first still shows its value.
TEST(DataDialog, SixtyFifthItemIsReportedAndTheOthersKeepWorking) {
  TESTSUPPORT::INFOLDER folder;
  STRING name("kept"), unused;
  BOX box;
  EXPECT_EQ(box.AddItem(new ENTRYITEM(IDC_EDIT, &name, 40)), 0);
  for (int i = 1; i < DATADIALOG_MAXITEMS; i++)
    box.AddItem(new PUSHITEM(9000 + i, &unused, nullptr, nullptr, 0));
  EXPECT_EQ(box.AddItem(new PUSHITEM(9999, &unused, nullptr, nullptr, 0)), -1);
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("this->Howmany < this->Max"), 1);
  std::string shown;
  box.Run([&](HWND window) {
    shown = UIDRIVER::GetText(GetDlgItem(window, IDC_EDIT));
    UIDRIVER::Click(window, IDOK);
  });
  EXPECT_EQ(shown, "kept");
}

// A sub-dialog binding a control of the box: stores with it and is cancelled with it.
class SUBDIALOG : public DATADIALOGBASE {
public:
  // Binds a control of the box, not of a window of its own. GetHwnd returns the box's handle, so
  // the item finds IDC_HIDDENEDIT there.
  SUBDIALOG(HWND box, STRING *value) : Box(box) { AddItem(new ENTRYITEM(IDC_HIDDENEDIT, value, 40)); }
  HWND GetHwnd() const override { return Box; }

private:
  HWND Box;
};

// The cancelled first run returns 0 and leaves "before". The second run, ended with OK, stores
// "typed" through the attached sub-dialog, so a cancel does not stop later stores.
TEST(DataDialog, SubDialogStoresAgainAfterACancelledRun) {
  STRING value("before");
  BOX box;
  box.AttachSubDialog(new SUBDIALOG(box.Hwnd(), &value), 1);
  auto typeand = [](int button) {
    return [button](HWND window) {
      UIDRIVER::TypeText(window, IDC_HIDDENEDIT, "typed");
      UIDRIVER::Click(window, button);
    };
  };
  EXPECT_EQ(box.Run(typeand(IDCANCEL)), 0);
  EXPECT_STREQ(value.Ptr(), "before");
  EXPECT_EQ(box.Run(typeand(IDOK)), IDOK);
  EXPECT_STREQ(value.Ptr(), "typed");
}

// No control 4242 exists in the template. Pressing OK logs exactly one "this->pEntry->IsValid()"
// assertion and leaves the value as it was.
TEST(DataDialog, MissingControlIsReportedAndLeavesTheVariable) {
  TESTSUPPORT::INFOLDER folder;
  STRING value("same");
  BOX box;
  box.AddItem(new ENTRYITEM(4242, &value, 10));
  box.Run([](HWND window) { UIDRIVER::Click(window, IDOK); });
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("this->pEntry->IsValid()"), 1);
  EXPECT_STREQ(value.Ptr(), "same");
}

} // namespace
