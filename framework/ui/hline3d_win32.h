// HLINE3D: the sunken separator line of the setup wizard, one shadow row above one highlight row.
#pragma once

#include "framework/ui/windows_win32.h"

#define HLINE3D_CLASSNAME "OrLixWinClassHline3D"

class HLINE3D : public WINDOW {
public:
  // Creates the line as a child of parent at (0, 0), 100 by 2 pixels, hidden until shown.
  HLINE3D(HWND parent, int id);
  ~HLINE3D() override = default;

  // Paints on WM_PAINT; everything else takes the default processing.
  LRESULT MsgProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void Paint();
};
