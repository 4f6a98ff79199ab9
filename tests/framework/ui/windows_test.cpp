// The window and dialog core on real windows: dispatch, the dialog filter, the modal loop and the pumps.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "framework/ui/wincontrols_win32.h"
#include "framework/ui/windows_win32.h"
#include "tests/framework/ui/testdialogs.h"
#include "tests/framework/ui/uitest.h"
#include "tests/support/casename.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

namespace {

// Drives DIALOG and WINDOW on real windows on the test thread. COUNTINGDIALOG and RECORDINGWINDOW
// override handlers to record what the dispatcher passes them; THROWING wraps either one so that
// its user-message handler throws. Modal tests call Process on the test thread while a DRIVER
// thread clicks, closes or presses keys. Each DRIVER sits in an inner block, so its destructor
// signals and joins the thread before the result is checked. Pump tests drain the queue first so
// that their counts are exact, and most tests drain again at the end, so that messages posted for
// their windows run before the next test.
class COUNTINGDIALOG : public DIALOG {
public:
  explicit COUNTINGDIALOG(int templateid) : DIALOG(templateid, nullptr, nullptr) {}
  // The tests expect no call right after construction and one after the queue is drained, so this
  // runs from a posted message.
  LRESULT OnCreate() override {
    Creates++;
    return 0;
  }
  int Creates = 0;
};

// An application window that records what the dispatcher hands to it.
class RECORDINGWINDOW : public WINDOW {
public:
  // A hidden popup at 0, 0; id is what GetId later answers.
  RECORDINGWINDOW(int width, int height, int id = 0)
      : WINDOW(WS_POPUP, "recording", 0, 0, width, height, nullptr, id, 0, nullptr, nullptr) {}
  // Each handler records its arguments and answers 1.
  LRESULT OnSizing(RECT *, int mask) override {
    SizingMask = mask;
    return 1;
  }
  // For WM_MOUSEWHEEL, flags carries the number of wheel steps, and x and y are client
  // coordinates.
  LRESULT OnMouse(UINT msg, int x, int y, int flags) override {
    MouseMsg = msg;
    MouseX = x;
    MouseY = y;
    MouseFlags = flags;
    return 1;
  }
  LRESULT OnScroll(int code, CONTROL &, int position) override {
    ScrollCode = code;
    ScrollPosition = position;
    return 1;
  }
  LRESULT OnUserMessage(UINT msg, WPARAM, LPARAM) override {
    UserMsg = msg;
    return 1;
  }
  LRESULT OnCreate() override {
    Creates++;
    return 0;
  }
  // -1 marks a handler that was never called.
  int SizingMask = -1, MouseFlags = 0, MouseX = 0, MouseY = 0, ScrollCode = -1, ScrollPosition = -1, Creates = 0;
  UINT MouseMsg = 0, UserMsg = 0;
};

// Throws from its handler of the first user message: the trampolines must not let it reach the system.
template <class BASE> class THROWING : public BASE {
public:
  using BASE::BASE;
  // Throws an int rather than an exception class, so only a catch of every type stops it.
  LRESULT OnUserMessage(UINT, WPARAM, LPARAM) override { throw 42; }
};

struct MARKERCASE {
  int Template;
  LRESULT Expected;
};

class InitDialogMarker : public ::testing::TestWithParam<MARKERCASE> {};

// The first WM_INITDIALOG is answered 0 only for the marker text, so the template keeps its own focus.
TEST_P(InitDialogMarker, AnswersTheRealInitDialog) {
  DIALOG dialog(GetParam().Template, nullptr, nullptr);
  ASSERT_TRUE(dialog.IsValid());
  EXPECT_EQ(DIALOG::DialogProcedure(dialog.Hwnd(), WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(&dialog)),
            GetParam().Expected);
  DrainMessages();
}

INSTANTIATE_TEST_SUITE_P(Templates, InitDialogMarker,
                         ::testing::Values(MARKERCASE{IDD_NOFOCUSMARK, 0}, MARKERCASE{IDD_OTHERMARK, 1},
                                           MARKERCASE{IDD_PLAIN, 1}));

TEST(Dialog, OnCreateRunsOnceAfterCreationCompleted) {
  COUNTINGDIALOG dialog(IDD_PLAIN);
  ASSERT_TRUE(dialog.IsValid());
  // Construction alone has not run OnCreate; the first drain does.
  EXPECT_EQ(dialog.Creates, 0);
  DrainMessages();
  EXPECT_EQ(dialog.Creates, 1);
  int result;
  {
    // The inner block ends the DRIVER, which sets its event and joins its thread, before result is
    // read.
    DRIVER driver(dialog.Hwnd(), [](HWND window) { UIDRIVER::Click(window, IDOK); });
    result = dialog.Process(FALSE);
  }
  EXPECT_EQ(result, IDOK);
  // Running the modal loop does not call OnCreate again.
  EXPECT_EQ(dialog.Creates, 1);
}

TEST(Dialog, TemplateIdBecomesTheIdAndTheDialogIsCentred) {
  DIALOG dialog(IDD_PLAIN, nullptr, nullptr);
  EXPECT_EQ(WINDOW(dialog.Hwnd()).GetId(), IDD_PLAIN);
  // The rectangle of WINDOW(nullptr) is the reference the dialog is centred in.
  RECT work = WINDOW(nullptr).GetRect(), rect = dialog.GetRect();
  // A tolerance of one unit, since halving an odd width rounds.
  EXPECT_NEAR((rect.left + rect.right) / 2, (work.left + work.right) / 2, 1);
  DrainMessages();
}

struct ENDCASE {
  const char *Name;
  int Button; // 0: close the window
  int Expected;
};

class ModalResult : public ::testing::TestWithParam<ENDCASE> {};

TEST_P(ModalResult, ButtonsAndClosingEndTheLoop) {
  DIALOG dialog(IDD_PLAIN, nullptr, nullptr);
  int button = GetParam().Button, result;
  {
    DRIVER driver(dialog.Hwnd(), [button](HWND window) {
      if (button)
        UIDRIVER::Click(window, button);
      else
        UIDRIVER::CloseWindow(window);
    });
    result = dialog.Process(FALSE);
  }
  EXPECT_EQ(result, GetParam().Expected);
  EXPECT_FALSE(IsWindowVisible(dialog.Hwnd()));
}

// Cancel and closing both give 0, OK gives 1, and any other button gives its own id, such as 7.
INSTANTIATE_TEST_SUITE_P(Endings, ModalResult,
                         ::testing::Values(ENDCASE{"cancel", IDCANCEL, 0}, ENDCASE{"seven", IDC_SEVEN, 7},
                                           ENDCASE{"ok", IDOK, 1}, ENDCASE{"close", 0, 0}),
                         TESTSUPPORT::CASENAME());

TEST(Dialog, EndModalForAnotherWindowDoesNotEndTheLoop) {
  DIALOG first(IDD_PLAIN, nullptr, nullptr), second(IDD_PLAIN, nullptr, nullptr);
  HWND other = second.Hwnd();
  int result;
  {
    DRIVER driver(first.Hwnd(), [other](HWND window) {
      // The end request, with 5, goes to the second dialog's window while the first runs the loop;
      // the pause lets it be handled before Seven ends the first loop.
      PostMessageA(other, WM_ENDMODAL, 5, 0);
      Sleep(200);
      UIDRIVER::Click(window, IDC_SEVEN);
    });
    result = first.Process(FALSE);
  }
  EXPECT_EQ(result, IDC_SEVEN);
  // The second dialog still exists, so the request neither ended nor destroyed it.
  EXPECT_TRUE(second.IsValid());
}

TEST(Dialog, QuitRequestEndsTheLoopAndStaysQueued) {
  DIALOG dialog(IDD_PLAIN, nullptr, nullptr);
  DrainMessages();
  // The quit is posted before the loop starts; Process returns 0 and leaves WM_QUIT with its code
  // 3 for an outer loop.
  PostQuitMessage(3);
  EXPECT_EQ(dialog.Process(FALSE), 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST(Pumps, ProcessMessagesCountsWhatItDispatched) {
  DrainMessages();
  // On an empty queue the whole budget of 42 comes back; after five posted messages 37 does, so
  // the result is the unused budget.
  EXPECT_EQ(WinProcessMessages(42), 42);
  for (int i = 0; i < 5; i++)
    PostThreadMessageA(GetCurrentThreadId(), WM_APP + i, 0, 0);
  EXPECT_EQ(WinProcessMessages(42), 37);
  MSG msg;
  // All five were taken off the queue.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST(Pumps, WaitOnASignalledHandleReturnsAtOnceWithoutDispatching) {
  DrainMessages();
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0);
  // A handle that is already signalled returns 1 at once and leaves WM_APP queued.
  EXPECT_EQ(WinWaitForSingleObject(event, 1000), 1);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_APP, WM_APP, PM_REMOVE));
  ResetEvent(event);
  // Unsignalled, the wait runs its 50 ms and returns 0.
  EXPECT_EQ(WinWaitForSingleObject(event, 50), 0);
  CloseHandle(event);
}

TEST(Pumps, WaitDispatchesWhileItWaits) {
  DrainMessages();
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  RECORDINGWINDOW window(100, 100);
  DrainMessages();
  // 25 messages wait in the queue; WinWaitForSingleObject must dispatch them during the 200 ms
  // before the other thread sets the event.
  for (int i = 0; i < 25; i++)
    PostMessageA(window.Hwnd(), WM_USER + 7, 0, 0);
  std::thread setter([event] {
    Sleep(200);
    SetEvent(event);
  });
  EXPECT_EQ(WinWaitForSingleObject(event, 5000), 1);
  setter.join();
  EXPECT_EQ(window.UserMsg, static_cast<UINT>(WM_USER + 7));
  MSG msg;
  // None of them may be left.
  EXPECT_FALSE(PeekMessageA(&msg, window.Hwnd(), WM_USER + 7, WM_USER + 7, PM_NOREMOVE));
  CloseHandle(event);
}

TEST(Window, CenteringAWindowWiderThanTheDesktopPutsItAtTheLeftEdge) {
  RECORDINGWINDOW wide(4000, 100);
  wide.CenterWindow(nullptr);
  // A window wider than the desktop is pinned to the left edge at 0 rather than placed at a
  // negative x.
  EXPECT_EQ(wide.GetRect().left, 0);
  RECORDINGWINDOW small(200, 100);
  small.CenterWindow(nullptr);
  RECT work = WINDOW(nullptr).GetRect();
  // A 200-wide window on a work area from 0 to 1920 goes to (1920 - 0 - 200) / 2 + 0 = 860.
  EXPECT_EQ(small.GetRect().left, (work.right - work.left - 200) / 2 + work.left);
  DrainMessages();
}

TEST(Window, DeferredCreateRunsOnCreateOnce) {
  RECORDINGWINDOW window(100, 100);
  EXPECT_EQ(window.Creates, 0);
  DrainMessages();
  EXPECT_EQ(window.Creates, 1);
}

TEST(Window, QueryIdAnswersForTopLevelWindows) {
  RECORDINGWINDOW window(100, 100, 4711);
  // The id given at creation comes back for a top-level window; a null handle gives -1.
  EXPECT_EQ(WINDOW(window.Hwnd()).GetId(), 4711);
  EXPECT_EQ(WINDOW(nullptr).GetId(), -1);
  EXPECT_EQ(window.UserMsg, 0u); // WM_QUERYID is not a user message
  DrainMessages();
}

struct SIZINGCASE {
  WPARAM Edge;
  int Mask;
};

class SizingMask : public ::testing::TestWithParam<SIZINGCASE> {};

TEST_P(SizingMask, EdgeBecomesMask) {
  RECORDINGWINDOW window(100, 100);
  RECT rect = {0, 0, 100, 100};
  // Sent directly, so the edge in wParam reaches OnSizing as a bit mask.
  SendMessageA(window.Hwnd(), WM_SIZING, GetParam().Edge, reinterpret_cast<LPARAM>(&rect));
  EXPECT_EQ(window.SizingMask, GetParam().Mask);
  DrainMessages();
}

// The cases show the bits: left 1, right 2, top 4, bottom 8, so bottom-left is 8 + 1 = 9 and
// top-left is 4 + 1 = 5.
INSTANTIATE_TEST_SUITE_P(Edges, SizingMask,
                         ::testing::Values(SIZINGCASE{WMSZ_BOTTOMLEFT, 9}, SIZINGCASE{WMSZ_TOPLEFT, 5},
                                           SIZINGCASE{WMSZ_BOTTOMRIGHT, 10}, SIZINGCASE{WMSZ_RIGHT, 2},
                                           SIZINGCASE{WMSZ_TOP, 4}));

struct WHEELCASE {
  short Delta;
  int Steps;
};

class WheelSteps : public ::testing::TestWithParam<WHEELCASE> {};

TEST_P(WheelSteps, NotchesAndClientCoordinates) {
  RECORDINGWINDOW window(300, 300);
  // Moving the window makes screen and client coordinates differ, so the conversion is really
  // tested.
  window.Move(50, 60, 300, 300);
  POINT point = {10, 20};
  ClientToScreen(window.Hwnd(), &point);
  // The system sends wheel positions in screen coordinates; the dispatcher must pass on client
  // ones.
  SendMessageA(window.Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, GetParam().Delta), MAKELPARAM(point.x, point.y));
  EXPECT_EQ(window.MouseMsg, static_cast<UINT>(WM_MOUSEWHEEL));
  EXPECT_EQ(window.MouseFlags, GetParam().Steps);
  EXPECT_EQ(window.MouseX, 10);
  EXPECT_EQ(window.MouseY, 20);
  DrainMessages();
}

// One step per 120 of delta, keeping its sign: -120 is -1 and 240 is 2.
INSTANTIATE_TEST_SUITE_P(Turns, WheelSteps,
                         ::testing::Values(WHEELCASE{-120, -1}, WHEELCASE{240, 2}, WHEELCASE{120, 1}));

TEST(Window, ScrollToTheEndsBecomesThumbPositionAndEndScrollIsDropped) {
  RECORDINGWINDOW window(300, 300);
  CONTROL scrollbar(window.Hwnd(), 900, "ScrollBar", SBS_VERT | WS_VISIBLE, 0, 0, 16, 200, "", 0);
  // With a range of 10 to 50, SB_BOTTOM must arrive as SB_THUMBPOSITION at 50, and SB_TOP at 10.
  SetScrollRange(scrollbar.Hwnd(), SB_CTL, 10, 50, FALSE);
  LPARAM bar = reinterpret_cast<LPARAM>(scrollbar.Hwnd());
  SendMessageA(window.Hwnd(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), bar);
  EXPECT_EQ(window.ScrollCode, SB_THUMBPOSITION);
  EXPECT_EQ(window.ScrollPosition, 50);
  SendMessageA(window.Hwnd(), WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), bar);
  EXPECT_EQ(window.ScrollPosition, 10);
  // Reset so that any call for SB_ENDSCROLL would show.
  window.ScrollCode = -1;
  SendMessageA(window.Hwnd(), WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), bar);
  EXPECT_EQ(window.ScrollCode, -1);
  DrainMessages();
}

TEST(Window, WrapperNeverDestroysAndOwnerDoes) {
  HWND handle;
  {
    RECORDINGWINDOW owner(100, 100);
    handle = owner.Hwnd();
    { WINDOW wrapper(handle); }
    EXPECT_TRUE(IsWindow(handle));
  }
  // The RECORDINGWINDOW that created the window destroys it at the end of its scope.
  EXPECT_FALSE(IsWindow(handle));
  DrainMessages();
}

} // namespace

TEST(Trampolines, CatchEveryExceptionBeforeTheSystemsCode) {
  TESTSUPPORT::INFOLDER here;
  THROWING<RECORDINGWINDOW> window(100, 100);
  THROWING<COUNTINGDIALOG> dialog(IDD_PLAIN);
  ASSERT_TRUE(window.IsValid());
  ASSERT_TRUE(dialog.IsValid());
  // The thrown int is caught inside the window procedure, which answers 0.
  EXPECT_EQ(SendMessageA(window.Hwnd(), WM_USER + 1, 0, 0), 0);
  SendMessageA(dialog.Hwnd(), WM_USER + 1, 0, 0);
  // One assertion each from the window's trampoline and the dialog's trampoline.
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("no exception"), 2);
  DrainMessages();
}

namespace {

// A dialog whose Seven button runs a push action that waits while pumping, as a page waiting for a
// program or a mutex does.
class WAITINGDIALOG : public DIALOG {
public:
  WAITINGDIALOG(std::function<void()> wait) : DIALOG(IDD_PLAIN, nullptr, nullptr), Wait(std::move(wait)) {}
  LRESULT OnButton(int id) override {
    if (id != IDC_SEVEN)
      return DIALOG::OnButton(id);
    // Runs inside the modal loop's dispatch, so the loop cannot end until Wait returns.
    Wait();
    return 1;
  }
  std::function<void()> Wait;
};

struct PUMPCASE {
  const char *Name;
  std::function<void()> Wait;
};

class EndDuringAPump : public ::testing::TestWithParam<PUMPCASE> {};

// OK clicked while the push action waits ends the dialog once the action returns, whichever loop
// dispatched the end request.
TEST_P(EndDuringAPump, EndsTheDialog) {
  WAITINGDIALOG dialog(GetParam().Wait);
  int result;
  {
    DRIVER driver(dialog.Hwnd(), [](HWND window) {
      UIDRIVER::Click(window, IDC_SEVEN);
      // The pause lets the Seven action start waiting before OK is clicked, so the nested pump
      // takes the end request.
      Sleep(300);
      UIDRIVER::Click(window, IDOK);
    });
    result = dialog.Process(FALSE);
  }
  EXPECT_EQ(result, IDOK);
}

INSTANTIATE_TEST_SUITE_P(Pumps, EndDuringAPump,
                         ::testing::Values(PUMPCASE{"wait",
                                                    [] {
                                                      // Nobody sets this event, so the wait pumps for its
                                                      // full 1.5 s.
                                                      HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
                                                      WinWaitForSingleObject(never, 1500);
                                                      CloseHandle(never);
                                                    }},
                                           PUMPCASE{"process",
                                                    [] {
                                                      // About 1.5 s of pumping, with a budget of 42 per
                                                      // round and 10 ms sleeps in between.
                                                      for (int i = 0; i < 150; i++) {
                                                        WinProcessMessages(42);
                                                        Sleep(10);
                                                      }
                                                    }}),
                         TESTSUPPORT::CASENAME());

// Escape, the close box, Alt+F4 and a command from a disabled button are ignored while Cancel is disabled.
TEST(Dialog, DisabledCancelIgnoresEscapeAndClosing) {
  DIALOG dialog(IDD_PLAIN, nullptr, nullptr);
  // Cancel and Seven are disabled before the loop starts.
  EnableWindow(GetDlgItem(dialog.Hwnd(), IDCANCEL), FALSE);
  EnableWindow(GetDlgItem(dialog.Hwnd(), IDC_SEVEN), FALSE);
  int result;
  bool refused = false;
  {
    DRIVER driver(dialog.Hwnd(), [&refused](HWND window) {
      // Each way of asking to close is tried in turn; none may end the loop.
      UIDRIVER::PressKey(window, VK_ESCAPE);
      UIDRIVER::CloseWindow(window);
      UIDRIVER::PressAltF4(window);
      PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      HWND seven = GetDlgItem(window, IDC_SEVEN);
      // A WM_COMMAND posted as if from the disabled Seven must be ignored too; otherwise Process
      // would return 7.
      PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_SEVEN, BN_CLICKED), reinterpret_cast<LPARAM>(seven));
      refused = !UIDRIVER::Click(window, IDC_SEVEN);
      Sleep(300);
      // Only this click ends the dialog, so IDOK as the result proves nothing earlier did.
      UIDRIVER::Click(window, IDOK);
    });
    result = dialog.Process(FALSE);
  }
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(refused) << "the driver refuses a disabled button";
}

TEST(Dialog, EscapeEndsTheDialogWhileCancelIsEnabled) {
  DIALOG dialog(IDD_PLAIN, nullptr, nullptr);
  int result;
  {
    DRIVER driver(dialog.Hwnd(), [](HWND window) { UIDRIVER::PressKey(window, VK_ESCAPE); });
    result = dialog.Process(FALSE);
  }
  // Escape ends the dialog with 0, the same result as Cancel.
  EXPECT_EQ(result, 0);
}

class OwnerState : public ::testing::TestWithParam<BOOL> {};

TEST_P(OwnerState, IsRestoredAfterTheDialog) {
  WINDOW owner(WS_POPUP | WS_VISIBLE, "owner", 0, 0, 200, 200, nullptr, 0, 0, nullptr, nullptr);
  // The owner starts enabled or disabled, according to the case.
  owner.Enable(GetParam());
  DIALOG dialog(IDD_PLAIN, owner.Hwnd(), nullptr);
  BOOL during = TRUE;
  {
    DRIVER driver(dialog.Hwnd(), [&during, &owner](HWND window) {
      // Read from the driver thread while the dialog is showing.
      during = owner.IsEnabled();
      UIDRIVER::Click(window, IDOK);
    });
    dialog.Process(FALSE);
  }
  EXPECT_FALSE(during);
  // Afterwards the owner is back in its earlier state, so a disabled owner is not enabled by the
  // dialog.
  EXPECT_EQ(owner.IsEnabled(), GetParam());
  DrainMessages();
}

INSTANTIATE_TEST_SUITE_P(EnabledBefore, OwnerState, ::testing::Values(TRUE, FALSE));

TEST(Dialog, FirstFocusSkipsHiddenControls) {
  DIALOG dialog(IDD_PLAIN, nullptr, nullptr);
  dialog.Show(TRUE);
  // With OK hidden, first focus goes to Cancel, both as the return value and as the real focus.
  ShowWindow(GetDlgItem(dialog.Hwnd(), IDOK), SW_HIDE);
  EXPECT_EQ(dialog.FocusFirstControl(), IDCANCEL);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog.Hwnd(), IDCANCEL));
  DrainMessages();
}

TEST(Dialog, TopLevelDialogKeepsItsMenuSlotAndAnswersForItsId) {
  DIALOG dialog(IDD_PLAIN, nullptr, nullptr);
  // For a window without WS_CHILD the GWL_ID slot holds the menu handle, so it stays 0 and GetMenu
  // stays null, yet GetId still answers the template id.
  EXPECT_EQ(GetWindowLongPtrA(dialog.Hwnd(), GWL_ID), 0);
  EXPECT_EQ(GetMenu(dialog.Hwnd()), nullptr);
  EXPECT_EQ(WINDOW(dialog.Hwnd()).GetId(), IDD_PLAIN);
  DrainMessages();
}

// The dialog manager reads a WM_NOTIFY answer from DWLP_MSGRESULT: a tab change is refused there.
TEST(Dialog, NotifyResultReachesTheSender) {
  DIALOG dialog(IDD_PLAIN, nullptr, nullptr);
  CONTROL tabs(dialog.Hwnd(), 950, WC_TABCONTROLA, WS_VISIBLE, 0, 0, 100, 20, "", 0);
  ASSERT_TRUE(tabs.IsValid());
  // TCN_SELCHANGING is a negative code, hence the cast.
  NMHDR header = {tabs.Hwnd(), 950, static_cast<UINT>(TCN_SELCHANGING)};
  EXPECT_EQ(SendMessageA(dialog.Hwnd(), WM_NOTIFY, 950, reinterpret_cast<LPARAM>(&header)), 1);
  DrainMessages();
}

// Global, since the hook is a plain function with no context to carry the brush.
HBRUSH HookBrush;

LRESULT CALLBACK BrushHook(HWND, UINT msg, WPARAM, LPARAM) {
  // The brush handle is the message result, which must reach the sender unchanged.
  return msg == WM_CTLCOLORSTATIC ? reinterpret_cast<LRESULT>(HookBrush) : 0;
}

TEST(Window, HookResultIsReturnedAsItIs) {
  HookBrush = CreateSolidBrush(RGB(255, 255, 255));
  RECORDINGWINDOW window(100, 100);
  window.HookProc = BrushHook;
  CONTROL text(window.Hwnd(), 77, "Static", WS_VISIBLE, 0, 0, 50, 20, "text", 0);
  HDC dc = GetDC(text.Hwnd());
  EXPECT_EQ(SendMessageA(window.Hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                         reinterpret_cast<LPARAM>(text.Hwnd())),
            reinterpret_cast<LRESULT>(HookBrush));
  ReleaseDC(text.Hwnd(), dc);
  // The hook is removed before the brush is deleted, so no later message hands out the deleted
  // brush.
  window.HookProc = nullptr;
  DeleteObject(HookBrush);
  DrainMessages();
}

TEST(Window, UnnamedWindowsShareOneClassPerKind) {
  RECORDINGWINDOW first(100, 100), second(100, 100);
  // A window given its own cursor gets a class of its own, while the two plain windows share a
  // class name.
  WINDOW cross(WS_POPUP, "cross", 0, 0, 100, 100, nullptr, 0, 0, nullptr, LoadCursorA(nullptr, IDC_CROSS));
  EXPECT_STREQ(first.GetClassName().Ptr(), second.GetClassName().Ptr());
  EXPECT_STRNE(first.GetClassName().Ptr(), cross.GetClassName().Ptr());
  DrainMessages();
}

struct QUITCASE {
  const char *Name;
  std::function<void()> Pump;
};

class QuitRequest : public ::testing::TestWithParam<QUITCASE> {};

TEST_P(QuitRequest, StaysQueuedForTheOuterLoop) {
  DrainMessages();
  PostQuitMessage(4);
  // WM_APP gives the pump something to dispatch after the quit request.
  PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0);
  // Either pump must leave WM_QUIT, with code 4, in the queue.
  GetParam().Pump();
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 4u);
  DrainMessages();
}

INSTANTIATE_TEST_SUITE_P(Pumps, QuitRequest,
                         ::testing::Values(QUITCASE{"process", [] { WinProcessMessages(42); }},
                                           QUITCASE{"wait",
                                                    [] {
                                                      HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
                                                      // The pending quit does not stop the wait from
                                                      // timing out with 0.
                                                      EXPECT_EQ(WinWaitForSingleObject(never, 100), 0);
                                                      CloseHandle(never);
                                                    }}),
                         TESTSUPPORT::CASENAME());

// A steady stream of messages (one every 50 ms for 3 s) cannot stretch a 300 ms wait.
TEST(Pumps, TimedWaitEndsInTimeWhileMessagesKeepArriving) {
  RECORDINGWINDOW window(100, 100);
  DrainMessages();
  HWND target = window.Hwnd();
  std::thread poster([target] {
    // 60 posts 50 ms apart keep messages coming for about 3 s, far past the 300 ms wait.
    for (int i = 0; i < 60; i++) {
      PostMessageA(target, WM_USER + 7, 0, 0);
      Sleep(50);
    }
  });
  HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD start = GetTickCount();
  EXPECT_EQ(WinWaitForSingleObject(never, 300), 0);
  // Unsigned subtraction gives the right span even if the tick count wraps.
  DWORD elapsed = GetTickCount() - start;
  // Joined only after the measurement; the poster runs on for the rest of its 3 s.
  poster.join();
  CloseHandle(never);
  // The lower bound of 250 ms allows for the coarse steps of GetTickCount.
  EXPECT_GE(elapsed, 250u);
  EXPECT_LT(elapsed, 1500u);
  // The messages still queued from the poster are dispatched here.
  DrainMessages();
}

} // namespace
