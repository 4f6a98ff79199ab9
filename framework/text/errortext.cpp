// Error texts from the system's message table, in the system's default language.
#include "framework/text/errortext.h"

#include <windows.h>

#define ERRORTEXT_BUFFER 256

STRING SystemErrorText(unsigned long code) {
  char text[ERRORTEXT_BUFFER] = "<no error>";
  if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                      MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof(text), nullptr))
    lstrcpynA(text, "<no error>", sizeof(text));
  STRING result(text);
  result.Strip('R', "\r\n");
  return result;
}
