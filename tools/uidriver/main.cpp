// Command-line front end of the UI driver, for scripts: one command per start, results on stdout.
#include <stdio.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "tools/uidriver/uidriver.h"

namespace {

HWND ParseWindow(const char *text) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(strtoul(text, nullptr, 0))); }

int Usage() {
  fprintf(stderr, "usage: uidriver wait CAPTION|- [CLASS|-] [TIMEOUTMS]\n"
                  "       uidriver list HWND | text HWND | msgtext HWND | close HWND | answer HWND BUTTONID\n"
                  "       uidriver click HWND ID | type HWND ID TEXT | pick HWND ID TEXT\n"
                  "       uidriver shot HWND|0 FILE.png\n");
  return 2;
}

const char *Optional(const char *text) { return text[0] == '-' && text[1] == 0 ? nullptr : text; }

int Run(int argc, char **argv) {
  const char *command = argv[1];
  if (!strcmp(command, "wait") && argc >= 3) {
    HWND found = UIDRIVER::WaitForWindow(Optional(argv[2]), argc > 3 ? Optional(argv[3]) : nullptr, 0,
                                         argc > 4 ? atoi(argv[4]) : 10000);
    printf("0x%lx\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(found)));
    return found ? 0 : 1;
  }
  if (argc < 3)
    return Usage();
  HWND window = ParseWindow(argv[2]);
  if (!strcmp(command, "list")) {
    for (const UIDRIVER::CONTROLINFO &c : UIDRIVER::ListControls(window))
      printf("%d\t%s\t%s\t%s%s%s\n", c.Id, c.Class.c_str(), c.Text.c_str(), c.Enabled ? "enabled" : "disabled",
             c.Visible ? ",visible" : "", c.Checked ? ",checked" : "");
    return 0;
  }
  if (!strcmp(command, "text"))
    return printf("%s\n", UIDRIVER::GetText(window).c_str()) < 0;
  if (!strcmp(command, "msgtext"))
    return printf("%s\n", UIDRIVER::MessageBoxText(window).c_str()) < 0;
  if (!strcmp(command, "close"))
    return UIDRIVER::CloseWindow(window) ? 0 : 1;
  if (!strcmp(command, "answer") && argc >= 4)
    return printf("%s\n", UIDRIVER::AnswerMessageBox(window, atoi(argv[3])).c_str()) < 0;
  if (!strcmp(command, "click") && argc >= 4)
    return UIDRIVER::Click(window, atoi(argv[3])) ? 0 : 1;
  if (!strcmp(command, "type") && argc >= 5)
    return UIDRIVER::TypeText(window, atoi(argv[3]), argv[4]) ? 0 : 1;
  if (!strcmp(command, "pick") && argc >= 5)
    return UIDRIVER::PickListEntry(window, atoi(argv[3]), argv[4]) ? 0 : 1;
  if (!strcmp(command, "shot") && argc >= 4)
    return UIDRIVER::SaveScreenshot(window, argv[3]) ? 0 : 1;
  return Usage();
}

} // namespace

int main(int argc, char **argv) { return argc < 2 ? Usage() : Run(argc, argv); }
