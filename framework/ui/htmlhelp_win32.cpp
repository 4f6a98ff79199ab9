// The HTML Help library, located through its registered COM server and loaded on first use.
#include "framework/app/orlix.h"
#include "framework/ui/helpfile_win32.h"

namespace {

typedef HWND(WINAPI *HTMLHELPFUNC)(HWND, LPCSTR, UINT, DWORD_PTR);

const char HTMLHELP_SERVERKEY[] = "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";
const int HTMLHELP_ORDINAL = 14; // HtmlHelpA

HMODULE LoadHtmlHelpLibrary() {
  char path[260] = "";
  LONG size = sizeof(path);
  HMODULE library = nullptr;
  if (RegQueryValueA(HKEY_CLASSES_ROOT, HTMLHELP_SERVERKEY, path, &size) == ERROR_SUCCESS && path[0])
    library = LoadLibraryA(path);
  return library ? library : LoadLibraryA("hhctrl.ocx");
}

// The entry point, or NULL for good once loading or the look-up failed. The library stays loaded.
HTMLHELPFUNC HtmlHelpEntry() {
  static BOOL tried = FALSE;
  static HTMLHELPFUNC entry = nullptr;
  if (tried)
    return entry;
  tried = TRUE;
  HMODULE library = LoadHtmlHelpLibrary();
  if (library)
    entry = reinterpret_cast<HTMLHELPFUNC>(GetProcAddress(library, MAKEINTRESOURCEA(HTMLHELP_ORDINAL)));
  LOGIT("HELPFILE::HtmlHelp library %p entry %p\n", static_cast<void *>(library), reinterpret_cast<void *>(entry));
  return entry;
}

} // namespace

HWND HtmlHelp(HWND owner, const char *file, UINT command, DWORD_PTR data) {
  HTMLHELPFUNC entry = HtmlHelpEntry();
  return entry ? entry(owner, file, command, data) : nullptr;
}
