// The window operations that reach other services: context help and dropped files.
#include <windows.h>

#include <shellapi.h>

#include "framework/text/stringarray.h"
#include "framework/ui/helpfile_win32.h"
#include "framework/ui/wintext_win32.h"
#include "framework/ui/windows_win32.h"

// The first topic found wins: the focused control and its parents, this window, its parents, the default.
LRESULT WINDOW::OnHelp() {
  HELPFILE &help = HELPFILE::Get();
  if (!help.HasFile())
    return 0;
  if (!help.ShowForWindowChain(GetFocus()) && !help.ShowTopic(Id) && !help.ShowForWindowChain(::GetParent(hWnd)))
    help.ShowDefaultTopic();
  return 1;
}

LRESULT WINDOW::DispatchDropFiles(HDROP drop) {
  UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  STRINGARRAY paths;
  for (UINT i = 0; i < count; i++) {
    wchar_t path[260] = L"";
    UINT length = DragQueryFileW(drop, i, path, 260);
    paths.Add(WinNarrowText(path, static_cast<int>(length)));
  }
  LRESULT result = OnDropFiles(static_cast<int>(count), paths);
  DragFinish(drop);
  return result;
}
