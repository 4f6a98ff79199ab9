// Command-line front end of the UI driver, for scripts: one command per start, results on stdout.
#include <stdio.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "tools/uidriver/uidriver.h"

namespace {

// Reads the handle as this tool prints it: strtoul with base 0 takes "0x1a2b" as hex, a plain
// number as decimal and a leading 0 as octal, and text that is no number gives 0, a null handle.
HWND ParseWindow(const char *text) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(strtoul(text, nullptr, 0))); }

// Handles are printed as unsigned long through uintptr_t, so the value ParseWindow reads back is
// the one that wait, find and focus printed.
unsigned long Handle(HWND window) { return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(window)); }

// Exit code 2 keeps a usage error apart from the 0 for success and 1 for failure that the commands
// return.
int Usage() {
  fprintf(stderr, "usage: uidriver wait CAPTION|- [CLASS|-] [TIMEOUTMS] | waitbox OWNER [TIMEOUTMS]\n"
                  "       uidriver list HWND | text HWND | msgtext HWND | close HWND | answer HWND BUTTONID\n"
                  "       uidriver find HWND ID | focus HWND\n"
                  "       uidriver click HWND ID | check HWND ID 0|1 | type HWND ID TEXT | keys HWND TEXT\n"
                  "       uidriver key HWND enter|escape|tab|altf4 | pick HWND ID TEXT [TEXT...]\n"
                  "       uidriver waittext HWND ID OLDTEXT [TIMEOUTMS] | waitenabled HWND ID [TIMEOUTMS]\n"
                  "       uidriver waitclosed HWND [TIMEOUTMS] | shot HWND|0 FILE.png\n");
  return 2;
}

// A lone "-" means no filter, so wait can skip the caption and still give a class; "-x" or an
// empty text stays as text.
const char *Optional(const char *text) { return text[0] == '-' && text[1] == 0 ? nullptr : text; }

// One line per control: texts with line breaks, tabs and backslashes escaped.
std::string Escaped(const std::string &text) {
  std::string out;
  // Backslashes are doubled too, so a text holding a real backslash followed by n reads "\\n" and
  // not the "\n" of a line break.
  for (char c : text) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

void PrintControl(const UIDRIVER::CONTROLINFO &c) {
  // Tab-separated fields: handle, parent, id, class, a state list that always begins with enabled
  // or disabled and visible or hidden, then the text; e.g.
  // "0x1234\t0x1200\t1\tButton\tenabled,visible,default\tOK".
  printf("0x%lx\t0x%lx\t%d\t%s\t%s%s%s%s%s\t%s\n", Handle(c.Handle), Handle(c.Parent), c.Id, c.Class.c_str(),
         c.Enabled ? "enabled" : "disabled", c.Visible ? ",visible" : ",hidden", c.Checked ? ",checked" : "",
         c.Focused ? ",focused" : "", c.Default ? ",default" : "", Escaped(c.Text).c_str());
}

int Key(HWND window, const char *name) {
  if (!strcmp(name, "altf4"))
    return UIDRIVER::PressAltF4(window) ? 0 : 1;
  // An unknown key name gets vk 0, which gives exit 1 without posting anything; altf4 takes its
  // own path because it needs system-key messages with the Alt bit.
  int vk = !strcmp(name, "enter") ? VK_RETURN : !strcmp(name, "escape") ? VK_ESCAPE : !strcmp(name, "tab") ? VK_TAB : 0;
  return vk && UIDRIVER::PressKey(window, vk) ? 0 : 1;
}

int Pick(HWND window, int id, int count, char **texts) {
  // A single text works for list and combo boxes; several texts use the multi-selection list
  // messages of PickListEntries.
  if (count == 1)
    return UIDRIVER::PickListEntry(window, id, texts[0]) ? 0 : 1;
  return UIDRIVER::PickListEntries(window, id, std::vector<std::string>(texts, texts + count)) ? 0 : 1;
}

// Runs the waiting commands, with 10000 ms unless a timeout is given; any other command, or a wait
// command with too few arguments, gets -1, so Run goes on and ends in Usage.
int Wait(int argc, char **argv) {
  const char *command = argv[1];
  if (!strcmp(command, "wait")) {
    // Process id 0 accepts windows of any process.
    HWND found = UIDRIVER::WaitForWindow(Optional(argv[2]), argc > 3 ? Optional(argv[3]) : nullptr, 0,
                                         argc > 4 ? atoi(argv[4]) : 10000);
    printf("0x%lx\n", Handle(found));
    return found ? 0 : 1;
  }
  HWND window = ParseWindow(argv[2]);
  if (!strcmp(command, "waitbox")) {
    HWND box = UIDRIVER::WaitForMessageBox(window, argc > 3 ? atoi(argv[3]) : 10000);
    printf("0x%lx\n", Handle(box));
    return box ? 0 : 1;
  }
  if (!strcmp(command, "waitclosed"))
    return UIDRIVER::WaitForClose(window, argc > 3 ? atoi(argv[3]) : 10000) ? 0 : 1;
  if (!strcmp(command, "waitenabled") && argc >= 4)
    return UIDRIVER::WaitForEnabled(window, atoi(argv[3]), argc > 4 ? atoi(argv[4]) : 10000) ? 0 : 1;
  if (!strcmp(command, "waittext") && argc >= 5) {
    // On a timeout the last text read is printed, and the exit code is 1 when that text still
    // equals OLDTEXT.
    std::string now = UIDRIVER::WaitForTextChange(window, atoi(argv[3]), argv[4], argc > 5 ? atoi(argv[5]) : 10000);
    printf("%s\n", Escaped(now).c_str());
    return now != argv[4] ? 0 : 1;
  }
  return -1;
}

int Run(int argc, char **argv) {
  const char *command = argv[1];
  // Every command needs argv[2], a caption or handle, so this check comes before Wait reads it.
  if (argc < 3)
    return Usage();
  int waited = Wait(argc, argv);
  if (waited >= 0)
    return waited;
  HWND window = ParseWindow(argv[2]);
  if (!strcmp(command, "list")) {
    for (const UIDRIVER::CONTROLINFO &c : UIDRIVER::ListControls(window))
      PrintControl(c);
    return 0;
  }
  if (!strcmp(command, "find") && argc >= 4) {
    HWND control = UIDRIVER::Control(window, atoi(argv[3]));
    printf("0x%lx\n", Handle(control));
    return control ? 0 : 1;
  }
  // focus, text, msgtext and answer give exit 0 unless printing fails, even for an empty result;
  // focus prints 0x0 when no control has the focus.
  if (!strcmp(command, "focus"))
    return printf("0x%lx\n", Handle(UIDRIVER::FocusedControl(window))) < 0;
  if (!strcmp(command, "text"))
    return printf("%s\n", UIDRIVER::GetText(window).c_str()) < 0;
  if (!strcmp(command, "msgtext"))
    return printf("%s\n", UIDRIVER::MessageBoxText(window).c_str()) < 0;
  if (!strcmp(command, "close"))
    return UIDRIVER::CloseWindow(window) ? 0 : 1;
  // Prints the box's message and then clicks BUTTONID; the click's own result does not change the
  // exit code.
  if (!strcmp(command, "answer") && argc >= 4)
    return printf("%s\n", UIDRIVER::AnswerMessageBox(window, atoi(argv[3])).c_str()) < 0;
  if (!strcmp(command, "click") && argc >= 4)
    return UIDRIVER::Click(window, atoi(argv[3])) ? 0 : 1;
  if (!strcmp(command, "check") && argc >= 5)
    return UIDRIVER::SetCheck(window, atoi(argv[3]), atoi(argv[4]) != 0) ? 0 : 1;
  if (!strcmp(command, "type") && argc >= 5)
    return UIDRIVER::TypeText(window, atoi(argv[3]), argv[4]) ? 0 : 1;
  if (!strcmp(command, "keys") && argc >= 4)
    return UIDRIVER::TypeKeys(window, argv[3]) ? 0 : 1;
  if (!strcmp(command, "key") && argc >= 4)
    return Key(window, argv[3]);
  // The entries are argv[4] onward, so count is at least 1 here.
  if (!strcmp(command, "pick") && argc >= 5)
    return Pick(window, atoi(argv[3]), argc - 4, argv + 4);
  // A handle of 0 captures the whole screen.
  if (!strcmp(command, "shot") && argc >= 4)
    return UIDRIVER::SaveScreenshot(window, argv[3]) ? 0 : 1;
  return Usage();
}

} // namespace

int main(int argc, char **argv) { return argc < 2 ? Usage() : Run(argc, argv); }
