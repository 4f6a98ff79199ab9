// The UI driver's window operations, all done through the ordinary cross-process window messages.
#include "tools/uidriver/uidriver.h"

#include "tools/uidriver/pngwriter.h"

namespace UIDRIVER {

namespace {

// POLLMS is the pause of WaitUntil between checks; SENDMS is the longest that Ask waits for a busy
// thread.
const int POLLMS = 50;
const int SENDMS = 2000;

// A message to another thread's window that cannot block the driver when that thread is busy; 0 then.
LRESULT Ask(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  // With SMTO_ABORTIFHUNG a hung window fails at once; a failure or timeout gives 0, which callers
  // cannot tell from a real 0, so such a control reads as empty or unchecked.
  return SendMessageTimeoutA(window, msg, wParam, lParam, SMTO_ABORTIFHUNG, SENDMS, &result) ? result : 0;
}

BOOL CALLBACK CollectHandle(HWND child, LPARAM param) {
  reinterpret_cast<std::vector<HWND> *>(param)->push_back(child);
  return TRUE;
}

std::vector<HWND> Descendants(HWND window) {
  std::vector<HWND> handles;
  // EnumChildWindows also visits children of children, so controls on nested dialogs such as
  // wizard pages are listed as well.
  EnumChildWindows(window, CollectHandle, reinterpret_cast<LPARAM>(&handles));
  return handles;
}

// A null Caption or ClassName and a ProcessId of 0 each mean no filter; Found stays null until
// MatchTopLevel sets it.
struct SEARCH {
  const char *Caption;
  const char *ClassName;
  DWORD ProcessId;
  HWND Found;
};

std::string ClassOf(HWND window) {
  char classname[256] = "";
  // A failing call leaves the name empty.
  GetClassNameA(window, classname, sizeof(classname));
  return classname;
}

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param) {
  SEARCH *search = reinterpret_cast<SEARCH *>(param);
  // Hidden windows never match; the class compares without regard to case, the caption exactly,
  // and FALSE stops EnumWindows at the first match.
  if (!IsWindowVisible(window))
    return TRUE;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (search->ProcessId && owner != search->ProcessId)
    return TRUE;
  if (search->ClassName && lstrcmpiA(ClassOf(window).c_str(), search->ClassName) != 0)
    return TRUE;
  if (search->Caption && GetText(window) != search->Caption)
    return TRUE;
  search->Found = window;
  return FALSE;
}

// A box of owner, or of any owner in process ProcessId when that is not 0.
struct BOXSEARCH {
  HWND Owner;
  DWORD ProcessId;
  HWND Found;
};

// A standard message box is a dialog with the message static 0xFFFF.
BOOL CALLBACK MatchBox(HWND window, LPARAM param) {
  BOXSEARCH *search = reinterpret_cast<BOXSEARCH *>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  // With a process id the owner is ignored; without one only boxes owned by Owner count.
  bool mine = search->ProcessId ? process == search->ProcessId : GetWindow(window, GW_OWNER) == search->Owner;
  // "#32770" is the class name of dialogs.
  if (!mine || !IsWindowVisible(window) || ClassOf(window) != "#32770" || !GetDlgItem(window, 0xFFFF))
    return TRUE;
  search->Found = window;
  return FALSE;
}


CONTROLINFO Describe(HWND child) {
  std::string classname = ClassOf(child);
  bool button = lstrcmpiA(classname.c_str(), "Button") == 0;
  // BS_TYPEMASK isolates the button type, so a default push button is told apart from a check box
  // with other style bits; the check state is asked only of buttons.
  LONG type = GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK;
  bool checked = button && Ask(child, BM_GETCHECK, 0, 0) == BST_CHECKED;
  return {child, GetParent(child), GetDlgCtrlID(child), classname, GetText(child),
          IsWindowEnabled(child) != FALSE, IsWindowVisible(child) != FALSE, checked,
          child == FocusedControl(child), button && type == BS_DEFPUSHBUTTON};
}

// Polls condition every POLLMS until it holds or timeoutms passed; whether it held.
template <typename CONDITION> bool WaitUntil(CONDITION condition, int timeoutms) {
  DWORD start = GetTickCount();
  for (;;) {
    if (condition())
      return true;
    // The unsigned difference stays right across a GetTickCount wraparound, and the condition is
    // checked once even with a timeout of 0.
    if (static_cast<int>(GetTickCount() - start) >= timeoutms)
      return false;
    Sleep(POLLMS);
  }
}

// search is a copy, so Found starts null for each wait and is set only by a match.
HWND WaitForBox(BOXSEARCH search, int timeoutms) {
  WaitUntil(
      [&] {
        EnumWindows(MatchBox, reinterpret_cast<LPARAM>(&search));
        return search.Found != nullptr;
      },
      timeoutms);
  return search.Found;
}

// Where a key of a person would go: the focused control of window's active thread, else window itself.
HWND KeyTarget(HWND window) {
  // Brings the root window to the foreground before its thread's focus is read.
  Activate(window);
  HWND focus = FocusedControl(window);
  return focus ? focus : window;
}

LPARAM KeyData(int vk, bool up, bool alt) {
  // Repeat count 1 in bits 0 to 15 and the scan code in bits 16 to 23; bit 29 marks Alt, bits 30
  // and 31 a release. VK_RETURN, scan code 0x1C, gives 0x001C0001 pressed and 0xC01C0001 released.
  LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(vk), 0)) << 16);
  if (alt)
    data |= 1 << 29;
  if (up)
    data |= static_cast<LPARAM>(0xC0000000u);
  return data;
}

bool PostKey(HWND target, UINT down, UINT up, int vk, bool alt) {
  // If posting the press fails, the release is not posted.
  return PostMessageA(target, down, static_cast<WPARAM>(vk), KeyData(vk, false, alt)) &&
         PostMessageA(target, up, static_cast<WPARAM>(vk), KeyData(vk, true, alt));
}

// Tells the list's dialog about a changed selection, as the list does for a person's choice.
void NotifySelection(HWND list, bool combo) {
  int notification = combo ? CBN_SELCHANGE : LBN_SELCHANGE;
  // Selecting by message sends no notification, so without this the dialog's handler would never
  // learn of the change.
  Ask(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), notification), reinterpret_cast<LPARAM>(list));
}

} // namespace

HWND WaitForWindow(const char *caption, const char *classname, DWORD processid, int timeoutms) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        // A fresh search each poll; the first match in enumeration order wins.
        SEARCH search = {caption, classname, processid, nullptr};
        EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
        found = search.Found;
        return found != nullptr;
      },
      timeoutms);
  return found;
}

HWND WaitForMessageBox(HWND owner, int timeoutms) { return WaitForBox({owner, 0, nullptr}, timeoutms); }

HWND WaitForProcessMessageBox(DWORD processid, int timeoutms) {
  return WaitForBox({nullptr, processid, nullptr}, timeoutms);
}

std::vector<CONTROLINFO> ListControls(HWND window) {
  std::vector<CONTROLINFO> controls;
  for (HWND child : Descendants(window))
    controls.push_back(Describe(child));
  return controls;
}

// Only visible buttons count, so a default button on a hidden page is left out.
std::vector<int> DefaultButtons(HWND window) {
  std::vector<int> ids;
  for (const CONTROLINFO &control : ListControls(window))
    if (control.Default && control.Visible)
      ids.push_back(control.Id);
  return ids;
}

// A text read between two length queries that agree, so that a text changing meanwhile is never cut.
std::string ShownText(const std::string &text) {
  std::string shown;
  for (size_t i = 0; i < text.size(); i++) {
    // Drops mnemonic ampersands: "&Next" gives "Next", "&&" keeps one "&", and a lone "&" at the
    // end is dropped.
    if (text[i] == '&' && ++i == text.size())
      break;
    shown += text[i];
  }
  return shown;
}

std::string GetText(HWND window) {
  // When the length differs between the two queries the text is read again; after five such
  // changes the result is empty.
  for (int attempt = 0; attempt < 5; attempt++) {
    LRESULT length = Ask(window, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    LRESULT copied = Ask(window, WM_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(&text[0]));
    if (Ask(window, WM_GETTEXTLENGTH, 0, 0) == length) {
      // Cut to the count WM_GETTEXT reported, 0 when that message timed out.
      text.resize(static_cast<size_t>(copied));
      return text;
    }
  }
  return std::string();
}

// Where several controls share an id, as on stacked wizard pages, the first visible one wins, else
// the first hidden one; null when none has it.
HWND Control(HWND window, int id) {
  HWND first = nullptr;
  for (HWND child : Descendants(window)) {
    if (GetDlgCtrlID(child) != id)
      continue;
    if (IsWindowVisible(child))
      return child;
    if (!first)
      first = child;
  }
  return first;
}

HWND FocusedControl(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  DWORD thread = GetWindowThreadProcessId(window, nullptr);
  // The focus belongs to the window's thread and need not lie inside window.
  return thread && GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

bool Activate(HWND window) {
  HWND top = GetAncestor(window, GA_ROOT);
  if (!top)
    return false;
  // SetForegroundWindow can be refused, so it is retried each poll for up to 2000 ms.
  return WaitUntil(
      [top] {
        if (GetForegroundWindow() == top)
          return true;
        SetForegroundWindow(top);
        return false;
      },
      2000);
}

void Raise(HWND window) {
  // Topmost without activation, so the focus does not move; Lower undoes it.
  SetWindowPos(GetAncestor(window, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Lower(HWND window) {
  SetWindowPos(GetAncestor(window, GA_ROOT), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool CanActOn(HWND control) {
  if (!control || !IsWindowVisible(control) || !IsWindowEnabled(control))
    return false;
  HWND top = GetAncestor(control, GA_ROOT);
  // A disabled top-level window, as under a modal box, would not take input, so its controls count
  // as not actionable.
  return top && IsWindowEnabled(top);
}

bool Click(HWND window, int id) {
  HWND button = Control(window, id);
  if (!CanActOn(button))
    return false;
  // Posted, so that a click that closes a modal box never blocks the driver.
  return PostMessageA(button, BM_CLICK, 0, 0) != FALSE;
}

bool SetCheck(HWND window, int id, bool checked) {
  HWND box = Control(window, id);
  if (!CanActOn(box))
    return false;
  if ((Ask(box, BM_GETCHECK, 0, 0) == BST_CHECKED) == checked)
    return true;
  // Sent, not posted, so the box toggles itself and notifies its dialog as a person's click would,
  // and the state read next is already the new one.
  Ask(box, BM_CLICK, 0, 0);
  return (Ask(box, BM_GETCHECK, 0, 0) == BST_CHECKED) == checked;
}

bool TypeText(HWND window, int id, const char *text) {
  HWND edit = Control(window, id);
  // No CanActOn check: a disabled or hidden edit is filled too, and WM_SETTEXT sends no key
  // messages.
  if (!edit)
    return false;
  return Ask(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

bool TypeKeys(HWND window, const char *text) {
  HWND target = KeyTarget(window);
  for (const char *c = text; *c; c++) {
    // Only the scan code in lParam rests on vk; the WM_CHAR itself already carries the case, so
    // the shift state is not needed.
    UINT vk = LOBYTE(VkKeyScanA(*c));
    if (!PostMessageA(target, WM_CHAR, static_cast<unsigned char>(*c), KeyData(static_cast<int>(vk), false, false)))
      return false;
  }
  return true;
}

bool PressKey(HWND window, int vk) { return PostKey(KeyTarget(window), WM_KEYDOWN, WM_KEYUP, vk, false); }

bool PressAltF4(HWND window) { return PostKey(KeyTarget(window), WM_SYSKEYDOWN, WM_SYSKEYUP, VK_F4, true); }

bool PickListEntry(HWND window, int id, const char *text) {
  HWND list = Control(window, id);
  if (!CanActOn(list))
    return false;
  bool combo = lstrcmpiA(ClassOf(list).c_str(), "ComboBox") == 0;
  // wParam -1 searches from the first entry; a miss gives LB_ERR or CB_ERR, both below 0.
  LRESULT index = Ask(list, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(text));
  if (index < 0)
    return false;
  Ask(list, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  NotifySelection(list, combo);
  return true;
}

bool PickListEntries(HWND window, int id, const std::vector<std::string> &texts) {
  HWND list = Control(window, id);
  if (!CanActOn(list))
    return false;
  // Index -1 clears every selection first, so only the given texts end up selected; LB_SETSEL
  // fails on single-selection lists, and the result is then false.
  Ask(list, LB_SETSEL, FALSE, -1);
  for (const std::string &text : texts) {
    LRESULT index = Ask(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
    if (index < 0 || Ask(list, LB_SETSEL, TRUE, index) == LB_ERR)
      return false;
  }
  NotifySelection(list, false);
  return true;
}

// The new text once it has changed and held for one more poll (a page sets its heading in steps).
std::string WaitForTextChange(HWND window, int id, const std::string &before, int timeoutms) {
  std::string now = before, last;
  WaitUntil(
      [&] {
        last = now;
        now = GetText(Control(window, id));
        // The change must read the same on two polls: a heading going "" to "Ins" to "Install"
        // returns "Install" once it holds. On timeout the last text is returned, possibly still
        // before.
        return now != before && now == last;
      },
      timeoutms);
  return now;
}

bool WaitForIdle(HWND window, int timeoutms) {
  DWORD_PTR result = 0;
  // WM_NULL is answered once the thread handles messages again; SMTO_NORMAL waits the full timeout
  // even for a hung window.
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(timeoutms), &result) != 0;
}

bool WaitForEnabled(HWND window, int id, int timeoutms) {
  return WaitUntil([&] { return CanActOn(Control(window, id)); }, timeoutms);
}

bool WaitForClose(HWND window, int timeoutms) {
  return WaitUntil([&] { return !IsWindow(window); }, timeoutms);
}

std::string MessageBoxText(HWND box) {
  // The message of a standard message box is its static control 0xFFFF.
  HWND text = GetDlgItem(box, 0xFFFF);
  return text ? GetText(text) : std::string();
}

std::string AnswerMessageBox(HWND box, int button) {
  if (!box)
    return std::string();
  // Read before clicking, since the box may be gone afterwards.
  std::string text = MessageBoxText(box);
  Click(box, button);
  return text;
}

// Returns when the message is queued; the window may still refuse to close.
bool CloseWindow(HWND window) { return PostMessageA(window, WM_CLOSE, 0, 0) != FALSE; }

// Lets the window finish painting first: a box found the moment it became visible is still blank.
void WaitUntilPainted(HWND window) {
  DWORD_PTR result = 0;
  // The first WM_NULL waits out pending messages, RedrawWindow repaints window and children at
  // once, and the pause and second WM_NULL let that painting end.
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(300);
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
}

// The window is raised above other programs' windows for the picture.
bool CaptureWindow(HWND window, IMAGE *image) {
  if (window) {
    Raise(window);
    WaitUntilPainted(window);
  }
  // Without a window the whole primary screen is taken.
  RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (window)
    GetWindowRect(window, &area);
  int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0)
    return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // Copies what the screen shows, so any window lying over it would be captured, hence the raise.
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  SelectObject(memory, old);
  BITMAPINFO info = {};
  // A negative height asks for rows top first; 32-bit rows need no padding, matching a buffer of
  // width × height × 4.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint8_t> bgra(static_cast<size_t>(width) * height * 4);
  int rows = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), bgra.data(), &info, DIB_RGB_COLORS);
  // Lowered before the result is checked, so it never stays topmost.
  if (window)
    Lower(window);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (rows != height)
    return false;
  *image = {area, width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 3)};
  // Each four-byte BGRX pixel becomes three RGB bytes and the fourth is dropped.
  for (size_t i = 0, j = 0; i < bgra.size(); i += 4, j += 3) {
    image->Rgb[j] = bgra[i + 2];
    image->Rgb[j + 1] = bgra[i + 1];
    image->Rgb[j + 2] = bgra[i];
  }
  return true;
}

COLORREF IMAGE::Pixel(int x, int y) const {
  // x and y are screen coordinates: with Area.left 100, x 105 is column 5; points outside give
  // CLR_INVALID.
  int column = x - Area.left, row = y - Area.top;
  if (column < 0 || row < 0 || column >= Width || row >= Height)
    return CLR_INVALID;
  size_t at = (static_cast<size_t>(row) * Width + column) * 3;
  return RGB(Rgb[at], Rgb[at + 1], Rgb[at + 2]);
}

bool SaveScreenshot(HWND window, const char *path) {
  IMAGE image;
  return CaptureWindow(window, &image) && WritePng(path, image.Width, image.Height, image.Rgb);
}

} // namespace UIDRIVER
