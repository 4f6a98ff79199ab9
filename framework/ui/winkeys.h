// The keyboard translator that turns key messages into key records, and the logging hot keys.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <vector>

// Bits of KEYRECORD::Flags.
#define KEYFLAG_CHAR8 0x0002  // Char8 holds the character
#define KEYFLAG_CHAR16 0x0003 // Char16 holds the character (bit 0 also: derived through the code page)
#define KEYFLAG_SCANCODE 0x0008
#define KEYFLAG_SHIFT 0x0010 // Shift or Caps Lock
#define KEYFLAG_CONTROL 0x0020
#define KEYFLAG_ALT 0x0040
#define KEYFLAG_EXTENDED 0x0100
#define KEYFLAG_CHARSHIFT 9 // bits 9 to 16: the 8-bit character

// What one key message means; zeroed before the translator fills it.
struct KEYRECORD {
  uint8_t Accepted;
  uint8_t ScanCode;
  uint8_t Char8;
  uint8_t Modifiers; // low nibble: 1 Shift, 2 Caps Lock, 4 Control, 8 Alt
  uint16_t Message;  // 0 when rejected
  uint16_t Char16;
  uint32_t WParam;
  uint32_t LParam;
  uint32_t Flags;
  uint32_t CodePage;
  uint32_t KeyNumber; // the number of a special key, 0 for others
  uint32_t Reserved;
};
static_assert(sizeof(KEYRECORD) == 32, "the key record is 32 bytes");

class KEYBOARD {
public:
  // The process's translator, created on the first keyboard message.
  static KEYBOARD &Get();
  // Fills record from the message; TRUE when the message was accepted.
  BOOL HandleKeyboardMsg(UINT msg, WPARAM wParam, LPARAM lParam, KEYRECORD *record);

private:
  KEYBOARD();
  struct SPECIALKEY {
    unsigned ScanCode;
    unsigned VirtualKey;
    unsigned KeyNumber;
  };
  void BuildTables();
  void CheckExtendedPairs();
  unsigned KeyNumberOf(unsigned scancode, unsigned virtualkey) const;
  static uint8_t ModifierState();
  void TranslateCharacter(WPARAM wParam, KEYRECORD *record) const;
  void TranslateImeCharacter(WPARAM wParam, KEYRECORD *record) const;

  std::vector<SPECIALKEY> Keys;
};

// The logging hot keys Ctrl+Shift+F5 to F9: acts on a key-down of one of them and confirms with beeps.
// TRUE when the message was a hot key.
BOOL LogHotKey(UINT msg, WPARAM wParam);
// Installs what applies the logging switch a hot key stands for ("/LOGIT", ...): the application
// hands in its switch processor at start-up; until then the keys only beep.
void SetHotKeySwitchProcessor(BOOL (*processor)(const char *argument));
