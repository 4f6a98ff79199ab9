// The logging hot keys: Ctrl+Shift+F5 to F9 switch logging or end the program, confirmed by beeps.
#include "framework/app/orlix.h"
#include "framework/os/osys_process.h"
#include "framework/ui/winkeys.h"

namespace {

// A tone, or with Frequency 0 a pause that replaces the usual 10 ms gap.
struct TONE {
  DWORD Frequency;
  DWORD Duration;
};

struct HOTKEY {
  WPARAM Key;
  const char *Switch; // NULL: end the program
  // Entries past the listed tones are zero, and a zero Duration ends PlayTones.
  TONE Tones[8];
};

const HOTKEY HOTKEYS[] = {
    {VK_F5, "/LOGIT", {{440, 200}, {660, 100}, {880, 100}}},
    {VK_F6, "/LOGITHARD", {{440, 200}, {660, 100}, {880, 100}, {0, 100}, {880, 100}}},
    {VK_F7, "/LOGIT:CONSOLE", {{440, 200}, {660, 100}, {880, 100}, {0, 100}, {880, 100}, {0, 100}, {880, 100}}},
    {VK_F8, "/LOGITCLOSE", {{880, 100}, {660, 100}, {440, 100}}},
    {VK_F9, nullptr, {{880, 100}, {660, 100}, {440, 100}, {440, 100}, {440, 100}}},
};

void PlayTones(const TONE *tones) {
  for (int i = 0; i < 8 && tones[i].Duration; i++) {
    if (tones[i].Frequency == 0) {
      Sleep(tones[i].Duration);
      continue;
    }
    // The 10 ms gap only separates two audible tones; none is added after a pause.
    if (i > 0 && tones[i - 1].Frequency != 0)
      Sleep(10);
    Beep(tones[i].Frequency, tones[i].Duration);
  }
}

// Set by SetHotKeySwitchProcessor; while it is NULL the switch keys only beep.
BOOL (*volatile SwitchProcessor)(const char *argument) = nullptr;

// GetKeyState is negative while a key is down: Ctrl and Shift must be held and Alt must not.
BOOL HotKeyModifiers() { return GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_MENU) >= 0; }

} // namespace

BOOL LogHotKey(UINT msg, WPARAM wParam) {
  if (msg != WM_KEYDOWN || !HotKeyModifiers())
    return FALSE;
  for (const HOTKEY &hotkey : HOTKEYS) {
    if (hotkey.Key != wParam)
      continue;
    // The volatile pointer is read once, so the test and the call use the same value.
    BOOL (*processor)(const char *) = SwitchProcessor;
    if (hotkey.Switch && processor)
      processor(hotkey.Switch);
    PlayTones(hotkey.Tones);
    // The entry without a switch, F9, ends the program after its tones; every matched key returns
    // TRUE.
    if (!hotkey.Switch) {
      LOGIT("WINKEYS::LogHotKey ending the program\n");
      OSYS::EndAsUnhandledFault(EXCEPTION_NONCONTINUABLE_EXCEPTION, EXCEPTION_NONCONTINUABLE_EXCEPTION);
    }
    return TRUE;
  }
  return FALSE;
}

void SetHotKeySwitchProcessor(BOOL (*processor)(const char *argument)) { SwitchProcessor = processor; }
