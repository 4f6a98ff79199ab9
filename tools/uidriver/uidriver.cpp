// The UI driver's window operations, all done through the ordinary cross-process window messages.
#include "tools/uidriver/uidriver.h"

#include "tools/uidriver/pngwriter.h"

namespace UIDRIVER {

namespace {

struct SEARCH {
  const char *Caption;
  const char *ClassName;
  DWORD ProcessId;
  HWND Owner;
  HWND Found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param) {
  SEARCH *search = reinterpret_cast<SEARCH *>(param);
  if (!IsWindowVisible(window))
    return TRUE;
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (search->ProcessId && owner != search->ProcessId)
    return TRUE;
  char classname[256] = "";
  GetClassNameA(window, classname, sizeof(classname));
  if (search->ClassName && lstrcmpiA(classname, search->ClassName) != 0)
    return TRUE;
  if (search->Caption && GetText(window) != search->Caption)
    return TRUE;
  if (search->Owner && GetWindow(window, GW_OWNER) != search->Owner)
    return TRUE;
  search->Found = window;
  return FALSE;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
  auto *controls = reinterpret_cast<std::vector<CONTROLINFO> *>(param);
  char classname[256] = "";
  GetClassNameA(child, classname, sizeof(classname));
  bool checked = SendMessageA(child, BM_GETCHECK, 0, 0) == BST_CHECKED && lstrcmpiA(classname, "Button") == 0;
  controls->push_back({child, GetDlgCtrlID(child), classname, GetText(child), IsWindowEnabled(child) != FALSE,
                       IsWindowVisible(child) != FALSE, checked});
  return TRUE;
}

HWND WaitForSearch(SEARCH search, int timeoutms) {
  DWORD start = GetTickCount();
  for (;;) {
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
    if (search.Found)
      return search.Found;
    if (static_cast<int>(GetTickCount() - start) >= timeoutms)
      return nullptr;
    Sleep(50);
  }
}

} // namespace

HWND WaitForWindow(const char *caption, const char *classname, DWORD processid, int timeoutms) {
  return WaitForSearch(SEARCH{caption, classname, processid, nullptr, nullptr}, timeoutms);
}

HWND WaitForOwnedWindow(HWND owner, const char *caption, int timeoutms) {
  return WaitForSearch(SEARCH{caption, nullptr, 0, owner, nullptr}, timeoutms);
}

std::vector<CONTROLINFO> ListControls(HWND window) {
  std::vector<CONTROLINFO> controls;
  EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&controls));
  return controls;
}

std::string GetText(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
    return std::string();
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG, 2000,
                      &copied);
  text.resize(copied);
  return text;
}

HWND Control(HWND window, int id) { return GetDlgItem(window, id); }

bool Click(HWND window, int id) {
  HWND button = Control(window, id);
  if (!button || !IsWindowEnabled(button))
    return false;
  // Posted, so that a click that closes a modal box never blocks the driver.
  return PostMessageA(button, BM_CLICK, 0, 0) != FALSE;
}

bool TypeText(HWND window, int id, const char *text) {
  HWND edit = Control(window, id);
  if (!edit)
    return false;
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &result) != 0;
}

bool PickListEntry(HWND window, int id, const char *text) {
  HWND list = Control(window, id);
  if (!list)
    return false;
  char classname[64] = "";
  GetClassNameA(list, classname, sizeof(classname));
  bool combo = lstrcmpiA(classname, "ComboBox") == 0;
  LRESULT index = SendMessageA(list, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                               reinterpret_cast<LPARAM>(text));
  if (index < 0)
    return false;
  SendMessageA(list, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  int notification = combo ? CBN_SELCHANGE : LBN_SELCHANGE;
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, notification), reinterpret_cast<LPARAM>(list));
  return true;
}

std::string MessageBoxText(HWND box) {
  // The message of a standard message box is its static control 0xFFFF.
  HWND text = GetDlgItem(box, 0xFFFF);
  return text ? GetText(text) : std::string();
}

std::string AnswerMessageBox(HWND box, int button) {
  if (!box)
    return std::string();
  std::string text = MessageBoxText(box);
  Click(box, button);
  return text;
}

bool CloseWindow(HWND window) { return PostMessageA(window, WM_CLOSE, 0, 0) != FALSE; }

// Lets the window finish painting first: a box found the moment it became visible is still blank.
void WaitUntilPainted(HWND window) {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(300);
  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
}

bool SaveScreenshot(HWND window, const char *path) {
  if (window)
    WaitUntilPainted(window);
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
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  SelectObject(memory, old);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint8_t> bgra(static_cast<size_t>(width) * height * 4);
  int rows = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), bgra.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (rows != height)
    return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0, j = 0; i < bgra.size(); i += 4, j += 3) {
    rgb[j] = bgra[i + 2];
    rgb[j + 1] = bgra[i + 1];
    rgb[j + 2] = bgra[i];
  }
  return WritePng(path, width, height, rgb);
}

} // namespace UIDRIVER
