// A control's caption holding a path: measured in the control's own font against its width.
#include "framework/app/orlix.h"
#include "framework/os/owned.h"
#include "framework/text/paths.h"
#include "framework/ui/wincontrols_win32.h"
#include "framework/ui/wintext_win32.h"

namespace {

// Check boxes and radio buttons draw their mark left of the caption.
BOOL HasMark(HWND control) {
  LONG_PTR type = GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
         type == BS_3STATE || type == BS_AUTO3STATE;
}

// The room of a control's caption around the path shown in it.
class CAPTIONROOM : public PATHS::ROOM {
public:
  CAPTIONROOM(HWND control, const STRING &before, const STRING &after)
      : Dc(CreateCompatibleDC(nullptr)), Before(before), After(after) {
    SelectObject(Dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    RECT client = {0, 0, 0, 0};
    GetClientRect(control, &client);
    Width = client.right - client.left;
    if (HasMark(control)) {
      TEXTMETRICW metrics = {};
      GetTextMetricsW(Dc.Get(), &metrics);
      Width -= GetSystemMetrics(SM_CXMENUCHECK) + metrics.tmAveCharWidth;
    }
  }
  BOOL Fits(const STRING &path) const override {
    WSTRING text = WinWideText((Before + path + After).Ptr());
    SIZE size = {0, 0};
    return GetTextExtentPoint32W(Dc.Get(), text.Ptr(), static_cast<int>(text.Length()), &size) && size.cx <= Width;
  }

private:
  OWNEDDC Dc;
  STRING Before, After;
  LONG Width = 0;
};

} // namespace

void CONTROL::SetPathCaption(const STRING &before, const STRING &path, const STRING &after) {
  CAPTIONROOM room(hWnd, before, after);
  STRING shown = PATHS::Shortened(path, room);
  LOGIT("CONTROL::SetPathCaption %d: %s\n", Id, shown.Ptr());
  // An "&" in a folder's name is part of the name, not the mark of a shortcut key.
  shown.Replace("&", "&&", TRUE);
  SetText((before + shown + after).Ptr());
}
