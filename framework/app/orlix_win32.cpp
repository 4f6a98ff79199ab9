// The message boxes: owner, default title and paragraph layout of the text, box in the foreground.
#include "framework/app/orlix_win32.h"

#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "framework/ui/windraw_win32.h"
#include "framework/ui/windows_win32.h"
#include "framework/ui/wintext_win32.h"
#include "lang/resource_ids.h"

namespace {

// The line width handed to FormatMessageText for every box text this file shows.
const int MSGBOX_COLUMN = 55;

// Only for the trace lines: a NULL title or text must not reach their %s, while the box itself
// still gets the NULL title and takes the default one.
const char *Traced(const char *text) { return text ? text : "<NULL>"; }

int ShowMessageBox(HWND window, const char *title, const char *text, UINT type) {
  HWND owner = WINDOW(window).GetTopLevel().Hwnd();
  STRING caption = title ? STRING(title) : OSYS::GetStringFromResource(IDS_DEFAULT_TITLE);
  STRING message = FormatMessageText(text, MSGBOX_COLUMN, FALSE);
  // MB_SETFOREGROUND is added to every box type, so each box is brought to the foreground; both
  // texts are converted to wide strings for MessageBoxW.
  return MessageBoxW(owner, WinWideText(message.Ptr()).Ptr(), WinWideText(caption.Ptr()).Ptr(),
                     type | MB_SETFOREGROUND);
}

} // namespace

BOOL YesNoMsgBox(HWND window, const char *title, const char *text) {
  LOGIT("WINORLIX::YesNoMsgBox title=%s text=%s\n", Traced(title), Traced(text));
  // TRUE only for Yes: No, or a box that could not be shown (MessageBoxW then returns 0), gives
  // FALSE.
  return ShowMessageBox(window, title, text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void InfoMsgBox(HWND window, const char *title, const char *text) {
  LOGIT("WINORLIX::InfoMsgBox title=%s text=%s\n", Traced(title), Traced(text));
  ShowMessageBox(window, title, text, MB_OK | MB_ICONINFORMATION);
}

void ErrorMsgBox(HWND window, const char *title, const char *text) {
  LOGIT("WINORLIX::ErrorMsgBox title=%s text=%s\n", Traced(title), Traced(text));
  ShowMessageBox(window, title, text, MB_OK | MB_ICONERROR);
}
