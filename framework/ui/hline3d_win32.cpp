// HLINE3D: a two-pixel line drawn in the system's shadow and highlight colours.
#include "framework/ui/hline3d_win32.h"

#include "framework/os/owned.h"

HLINE3D::HLINE3D(HWND parent, int id)
    : WINDOW(WS_CHILD, "", 0, 0, 100, 2, parent, id, 0, HLINE3D_CLASSNAME, nullptr) {}

LRESULT HLINE3D::MsgProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_PAINT)
    return DefWindowProcA(hWnd, msg, wParam, lParam);
  Paint();
  return 0;
}

// Draws row y of the line from x 0 to width in the system colour colour.
static void DrawRow(HDC dc, int y, int width, int colour) {
  OWNED<GDITRAITS<HPEN>> pen(CreatePen(PS_SOLID, 1, GetSysColor(colour)));
  HGDIOBJ old = SelectObject(dc, pen.Get());
  MoveToEx(dc, 0, y, nullptr);
  LineTo(dc, width, y);
  SelectObject(dc, old);
}

void HLINE3D::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hWnd, &paint);
  RECT client = {};
  ::GetClientRect(hWnd, &client);
  DrawRow(dc, 0, client.right, COLOR_BTNSHADOW);
  DrawRow(dc, 1, client.right, COLOR_BTNHIGHLIGHT);
  EndPaint(hWnd, &paint);
}
