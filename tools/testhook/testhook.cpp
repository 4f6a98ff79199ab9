// A hook library for tests: records its loading and every event it receives in hookcalls.log beside
// itself, and answers SetupHook with the number in hookanswer.txt beside itself (1 without that file). Two
// administrative tasks of its own make the program fault: "CRASHAV" writes through a null pointer,
// "CRASHSTACK" recurses until the stack is gone; both first record the faulting thread's id.
// With the environment variable TESTHOOK_THREADS set, each line ends in the id of the thread that sent it.
// With hookgroup.txt beside it, event 9 rewrites the program group's path in place after recording it.
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef TESTHOOK_HELPER
// The helper library shipped beside the hook: the hook cannot load without it.
extern "C" __declspec(dllimport) int TestHookHelperAnswer(int answer);
#endif

namespace {

HMODULE Self;

// A file beside this library.
void Beside(const char *name, char (&path)[MAX_PATH]) {
  DWORD n = GetModuleFileNameA(Self, path, MAX_PATH);
  while (n > 0 && path[n - 1] != '\\')
    n--;
  lstrcpynA(path + n, name, static_cast<int>(MAX_PATH - n));
}

void Record(const char *line) {
  char path[MAX_PATH];
  Beside("hookcalls.log", path);
  FILE *log = fopen(path, "a");
  if (!log)
    return;
  if (GetEnvironmentVariableA("TESTHOOK_THREADS", nullptr, 0) > 0)
    fprintf(log, "%s thread=%lu\n", line, GetCurrentThreadId());
  else
    fprintf(log, "%s\n", line);
  fclose(log);
}

// Event 9 hands over the address of the program group's path object, whose first member is the text;
// event 10 the product key.
const char *EventText(int32_t event, void *object) {
  if (event == 9 && object)
    return *static_cast<char *const *>(object) ? *static_cast<char *const *>(object) : "";
  if (event == 10 && object)
    return static_cast<const char *>(object);
  return nullptr;
}

#ifndef TESTHOOK_NEWONLY
// Each frame keeps a page of its own alive, so that the stack runs out quickly.
__attribute__((noinline)) int Overflow(volatile char *caller, unsigned depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (depth == 0xFFFFFFFFu)
    return caller[0];
  return Overflow(frame, depth + 1) + frame[0];
}

void Fault(const char *task) {
  char line[64];
  snprintf(line, sizeof(line), "fault thread %lu", GetCurrentThreadId());
  if (lstrcmpiA(task, "CRASHAV") == 0) {
    Record(line);
    // Read through a volatile pointer, so that the compiler cannot see the null and emit a trap instead.
    volatile int *volatile target = nullptr;
    *target = 1;
  } else if (lstrcmpiA(task, "CRASHSTACK") == 0) {
    Record(line);
    Overflow(nullptr, 0);
  }
}
#endif

// As a hook may: a full path in hookgroup.txt replaces the group's text, anything else is added to its
// end. The text has room for MAX_PATH characters and its zero.
void ChangeGroup(void *object) {
  char path[MAX_PATH];
  Beside("hookgroup.txt", path);
  FILE *file = fopen(path, "r");
  if (!file)
    return;
  char change[MAX_PATH] = "";
  if (!fgets(change, sizeof(change), file))
    change[0] = 0;
  fclose(file);
  change[strcspn(change, "\r\n")] = 0;
  char *group = object ? *static_cast<char **>(object) : nullptr;
  if (!group)
    return;
  if (change[0] && change[1] == ':')
    lstrcpynA(group, change, MAX_PATH + 1);
  else
    strncat(group, change, MAX_PATH - strlen(group));
}

int Answer() {
  char path[MAX_PATH];
  Beside("hookanswer.txt", path);
  int answer = 1;
  if (FILE *file = fopen(path, "r")) {
    if (fscanf(file, "%d", &answer) != 1)
      answer = 1;
    fclose(file);
  }
#ifdef TESTHOOK_HELPER
  answer = TestHookHelperAnswer(answer);
#endif
  return answer;
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    Self = self;
    char program[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    const char *name = program;
    for (const char *p = program; *p; p++)
      if (*p == '\\')
        name = p + 1;
    char line[MAX_PATH + 16];
    snprintf(line, sizeof(line), "loaded by %s", name);
    Record(line);
  }
  return TRUE;
}

extern "C" {

#ifndef TESTHOOK_NEWONLY
__declspec(dllexport) int __stdcall SetupHook(int32_t event, const char *text) {
  char line[1200];
  snprintf(line, sizeof(line), "SetupHook %d %s", static_cast<int>(event), text ? text : "<null>");
  Record(line);
  if (event == 256 && text)
    Fault(text);
  return Answer();
}
#endif

__declspec(dllexport) int __stdcall NewSetupHook(int32_t event, int32_t value, intptr_t, intptr_t, intptr_t,
                                                 void *object) {
  char line[1200];
  const char *text = EventText(event, object);
  snprintf(line, sizeof(line), text ? "NewSetupHook %d %d %s" : "NewSetupHook %d %d", static_cast<int>(event),
           static_cast<int>(value), text);
  Record(line);
  if (event == 9)
    ChangeGroup(object);
  return 1;
}
}
