// The window and dialog core on real windows: dispatch, the dialog filter, the modal loop and the pumps.
#include <gtest/gtest.h>

#include <thread>

#include "framework/ui/wincontrols_win32.h"
#include "framework/ui/windows_win32.h"
#include "tests/framework/ui/testdialogs.h"
#include "tests/framework/ui/uitest.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

namespace {

class COUNTINGDIALOG : public DIALOG {
public:
  explicit COUNTINGDIALOG(int templateid) : DIALOG(templateid, nullptr, nullptr) {}
  LRESULT OnCreate() override {
    Creates++;
    return 0;
  }
  int Creates = 0;
};

// An application window that records what the dispatcher hands to it.
class RECORDINGWINDOW : public WINDOW {
public:
  RECORDINGWINDOW(int width, int height, int id = 0)
      : WINDOW(WS_POPUP, "recording", 0, 0, width, height, nullptr, id, 0, nullptr, nullptr) {}
  LRESULT OnSizing(RECT *, int mask) override {
    SizingMask = mask;
    return 1;
  }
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
  int SizingMask = -1, MouseFlags = 0, MouseX = 0, MouseY = 0, ScrollCode = -1, ScrollPosition = -1, Creates = 0;
  UINT MouseMsg = 0, UserMsg = 0;
};

// Throws from its handler of the first user message: the trampolines must not let it reach the system.
template <class BASE> class THROWING : public BASE {
public:
  using BASE::BASE;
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
  EXPECT_EQ(dialog.Creates, 0);
  DrainMessages();
  EXPECT_EQ(dialog.Creates, 1);
  int result;
  {
    DRIVER driver(dialog.Hwnd(), [](HWND window) { UIDRIVER::Click(window, IDOK); });
    result = dialog.Process(FALSE);
  }
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.Creates, 1);
}

TEST(Dialog, TemplateIdBecomesTheIdAndTheDialogIsCentred) {
  DIALOG dialog(IDD_PLAIN, nullptr, nullptr);
  EXPECT_EQ(WINDOW(dialog.Hwnd()).GetId(), IDD_PLAIN);
  RECT work = WINDOW(nullptr).GetRect(), rect = dialog.GetRect();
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

INSTANTIATE_TEST_SUITE_P(Endings, ModalResult,
                         ::testing::Values(ENDCASE{"cancel", IDCANCEL, 0}, ENDCASE{"seven", IDC_SEVEN, 7},
                                           ENDCASE{"ok", IDOK, 1}, ENDCASE{"close", 0, 0}),
                         [](const ::testing::TestParamInfo<ENDCASE> &info) { return std::string(info.param.Name); });

TEST(Dialog, EndModalForAnotherWindowDoesNotEndTheLoop) {
  DIALOG first(IDD_PLAIN, nullptr, nullptr), second(IDD_PLAIN, nullptr, nullptr);
  HWND other = second.Hwnd();
  int result;
  {
    DRIVER driver(first.Hwnd(), [other](HWND window) {
      PostMessageA(other, WM_ENDMODAL, 5, 0);
      Sleep(200);
      UIDRIVER::Click(window, IDC_SEVEN);
    });
    result = first.Process(FALSE);
  }
  EXPECT_EQ(result, IDC_SEVEN);
  EXPECT_TRUE(second.IsValid());
}

TEST(Dialog, QuitRequestEndsTheLoopAndStaysQueued) {
  DIALOG dialog(IDD_PLAIN, nullptr, nullptr);
  DrainMessages();
  PostQuitMessage(3);
  EXPECT_EQ(dialog.Process(FALSE), 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST(Pumps, ProcessMessagesCountsWhatItDispatched) {
  DrainMessages();
  EXPECT_EQ(WinProcessMessages(42), 42);
  for (int i = 0; i < 5; i++)
    PostThreadMessageA(GetCurrentThreadId(), WM_APP + i, 0, 0);
  EXPECT_EQ(WinProcessMessages(42), 37);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST(Pumps, WaitOnASignalledHandleReturnsAtOnceWithoutDispatching) {
  DrainMessages();
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  PostThreadMessageA(GetCurrentThreadId(), WM_APP, 0, 0);
  EXPECT_EQ(WinWaitForSingleObject(event, 1000), 1);
  MSG msg;
  EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_APP, WM_APP, PM_REMOVE));
  ResetEvent(event);
  EXPECT_EQ(WinWaitForSingleObject(event, 50), 0);
  CloseHandle(event);
}

TEST(Pumps, WaitDispatchesWhileItWaits) {
  DrainMessages();
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  RECORDINGWINDOW window(100, 100);
  DrainMessages();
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
  EXPECT_FALSE(PeekMessageA(&msg, window.Hwnd(), WM_USER + 7, WM_USER + 7, PM_NOREMOVE));
  CloseHandle(event);
}

TEST(Window, CenteringAWindowWiderThanTheDesktopPutsItAtTheLeftEdge) {
  RECORDINGWINDOW wide(4000, 100);
  wide.CenterWindow(nullptr);
  EXPECT_EQ(wide.GetRect().left, 0);
  RECORDINGWINDOW small(200, 100);
  small.CenterWindow(nullptr);
  RECT work = WINDOW(nullptr).GetRect();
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
  SendMessageA(window.Hwnd(), WM_SIZING, GetParam().Edge, reinterpret_cast<LPARAM>(&rect));
  EXPECT_EQ(window.SizingMask, GetParam().Mask);
  DrainMessages();
}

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
  window.Move(50, 60, 300, 300);
  POINT point = {10, 20};
  ClientToScreen(window.Hwnd(), &point);
  SendMessageA(window.Hwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, GetParam().Delta), MAKELPARAM(point.x, point.y));
  EXPECT_EQ(window.MouseMsg, static_cast<UINT>(WM_MOUSEWHEEL));
  EXPECT_EQ(window.MouseFlags, GetParam().Steps);
  EXPECT_EQ(window.MouseX, 10);
  EXPECT_EQ(window.MouseY, 20);
  DrainMessages();
}

INSTANTIATE_TEST_SUITE_P(Turns, WheelSteps,
                         ::testing::Values(WHEELCASE{-120, -1}, WHEELCASE{240, 2}, WHEELCASE{120, 1}));

TEST(Window, ScrollToTheEndsBecomesThumbPositionAndEndScrollIsDropped) {
  RECORDINGWINDOW window(300, 300);
  CONTROL scrollbar(window.Hwnd(), 900, "ScrollBar", SBS_VERT | WS_VISIBLE, 0, 0, 16, 200, "", 0);
  SetScrollRange(scrollbar.Hwnd(), SB_CTL, 10, 50, FALSE);
  LPARAM bar = reinterpret_cast<LPARAM>(scrollbar.Hwnd());
  SendMessageA(window.Hwnd(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), bar);
  EXPECT_EQ(window.ScrollCode, SB_THUMBPOSITION);
  EXPECT_EQ(window.ScrollPosition, 50);
  SendMessageA(window.Hwnd(), WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), bar);
  EXPECT_EQ(window.ScrollPosition, 10);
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
  EXPECT_EQ(SendMessageA(window.Hwnd(), WM_USER + 1, 0, 0), 0);
  SendMessageA(dialog.Hwnd(), WM_USER + 1, 0, 0);
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("no exception"), 2);
  DrainMessages();
}
