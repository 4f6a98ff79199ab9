// "Demo Notes", the sample product's program: it tells what it is and where it was installed.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, path, sizeof(path));
  char text[MAX_PATH + 128];
  wsprintfA(text, "Demo Notes 1.00, the sample product that OrLix Setup installs.\n\nInstalled as %s", path);
  MessageBoxA(nullptr, text, "Demo Notes", MB_OK | MB_ICONINFORMATION);
  return 0;
}
