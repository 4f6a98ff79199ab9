// Application windows: one window class per kind of window and the framework window procedure.
#include <vector>

#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "framework/ui/windows_win32.h"
#include "framework/ui/winkeys.h"

namespace {

// Unnamed windows share one class per kind (icon id and cursor): classes are never unregistered, so a
// class per window would pile up for the process's lifetime.
struct WINDOWKIND {
  int IconId;
  HCURSOR Cursor;
};
std::vector<WINDOWKIND> WindowKinds;

STRING ClassNameOfKind(int iconid, HCURSOR cursor) {
  size_t kind = 0;
  while (kind < WindowKinds.size() && (WindowKinds[kind].IconId != iconid || WindowKinds[kind].Cursor != cursor))
    kind++;
  if (kind == WindowKinds.size())
    WindowKinds.push_back({iconid, cursor});
  STRING name;
  name.Format("AppWindow%d", static_cast<int>(kind));
  return name;
}

HICON WindowIcon(HMODULE resources, int id) {
  HICON icon = LoadIconA(resources, MAKEINTRESOURCEA(id));
  if (!icon)
    icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
  if (!icon)
    icon = LoadIconA(resources, MAKEINTRESOURCEA(1));
  if (!icon)
    icon = LoadIconA(resources, IDI_APPLICATION);
  return icon;
}

LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// A class that exists already (a second window of a named class) is not an error.
void RegisterWindowClass(const STRING &classname, HMODULE resources, int id, HCURSOR cursor) {
  WNDCLASSA windowclass = {};
  windowclass.style = CS_OWNDC;
  windowclass.cbWndExtra = 4;
  windowclass.lpfnWndProc = WindowProcedure;
  windowclass.hInstance = resources;
  windowclass.hIcon = WindowIcon(resources, id);
  windowclass.hCursor = cursor ? cursor : LoadCursorA(nullptr, IDC_ARROW);
  windowclass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  windowclass.lpszClassName = classname.Ptr();
  RegisterClassA(&windowclass);
}

// Hands every message to the object stored at creation; the hook sees it first and may answer it.
LRESULT CallWindowObject(WINDOW *window, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT hooked = window->HookProc ? window->HookProc(hwnd, msg, wParam, lParam) : 0;
  LogHotKey(msg, wParam);
  if (msg == WM_DESTROY)
    window->MsgProc(WM_DESTROY, wParam, lParam);
  // A hook's result (a brush for WM_CTLCOLORSTATIC) is returned as it is, as in the dialog procedure.
  return hooked ? hooked : window->MsgProc(msg, wParam, lParam);
}

LRESULT RouteWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE && lParam) {
    void *object = reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(object));
  }
  WINDOW *window = reinterpret_cast<WINDOW *>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!window)
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    window->Detach();
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  if (msg == WM_CREATE)
    window->Adopt(hwnd);
  return CallWindowObject(window, hwnd, msg, wParam, lParam);
}

// No C++ exception may unwind through the system's code that called the procedure.
LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  try {
    return RouteWindowMessage(hwnd, msg, wParam, lParam);
  } catch (...) {
    WinReportEscapedException("WindowProcedure", msg);
    return 0;
  }
}

} // namespace

WINDOW::WINDOW(DWORD style, const char *title, int x, int y, int width, int height, HWND parent, int id, int menuid,
               const char *classname, HCURSOR cursor) {
  WinInstallMessagePump();
  Id = id;
  STRING name(classname);
  if (name.IsEmpty())
    name = ClassNameOfKind(id, cursor);
  HMODULE resources = static_cast<HMODULE>(OSYS::GetResourceModule());
  RegisterWindowClass(name, resources, id, cursor);
  HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(id))
                                  : (menuid ? LoadMenuA(resources, MAKEINTRESOURCEA(menuid)) : nullptr);
  AutoDestroy = TRUE;
  CreateWindowExA(0, name.Ptr(), title, style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, x, y, width, height, parent, menu,
                  resources, this);
  if (!hWnd)
    return;
  RECT client = GetClientRect();
  BOOL defaultwidth = width == static_cast<int>(CW_USEDEFAULT) && client.right <= client.left;
  BOOL defaultheight = height == static_cast<int>(CW_USEDEFAULT) && client.bottom <= client.top;
  if (defaultwidth || defaultheight)
    Move(32, 32, 600, 400);
}
