// The keyboard translator: modifier state, special-key numbers and characters in the layout's code page.
#include "framework/ui/winkeys.h"

#include <stdlib.h>

#include "framework/app/orlix.h"
#include "framework/text/strings.h"

namespace {

// Three rows of one table: scan code (hex), virtual key (hex), key number (decimal) of each special key.
const char SCANCODES[] = "01 0F 1C 0E 3B 3C 3D 3E 3F 40 41 42 43 44 57 58 47 48 49 4B 4D 4F 50 51 52 53 39";
const char VIRTUALKEYS[] = "1B 09 0D 08 70 71 72 73 74 75 76 77 78 79 7A 7B 24 26 21 25 27 23 28 22 2D 2E 20";
const char KEYNUMBERS[] = "1 2 3 4 11 12 13 14 15 16 17 18 19 20 21 22 31 32 33 34 35 36 37 38 39 40 5";

// Extended keys share their scan codes with the keypad: each gets a scan code of its own above 0x80.
struct EXTENDEDPAIR {
  unsigned ExtScan;
  unsigned Scan;
};
const EXTENDEDPAIR EXTSCAN2SCANCODE[15] = {{0x47, 0xC7}, {0x48, 0xC8}, {0x49, 0xC9}, {0x4B, 0xCB}, {0x4D, 0xCD},
                                           {0x4F, 0xCF}, {0x50, 0xD0}, {0x51, 0xD1}, {0x52, 0xD2}, {0x53, 0xD3},
                                           {0x1C, 0x9C}, {0x1D, 0x9D}, {0x35, 0xB5}, {0x38, 0xB8}, {0x5D, 0xDD}};

int CountFields(const char *row) {
  STRING text(row);
  int count = 0;
  // Token yields a null string past the last blank-separated field, so the count stops there.
  while (!text.Token(count, " ").IsNull())
    count++;
  return count;
}

unsigned Field(const char *row, int index, int base) {
  // Reads field index of a row as a number in base: 16 for the hex rows, 10 for the key numbers.
  return static_cast<unsigned>(strtoul(STRING(row).Token(index, " ").Ptr(), nullptr, base));
}

UINT KeyboardCodePage() {
  char codepage[8] = "";
  // The low word of the keyboard layout handle is its language id, made into a locale whose
  // default ANSI code page is read as decimal digits; CP_ACP stands in when the lookup fails.
  LCID locale = MAKELCID(LOWORD(reinterpret_cast<uintptr_t>(GetKeyboardLayout(0))), SORT_DEFAULT);
  if (!GetLocaleInfoA(locale, LOCALE_IDEFAULTANSICODEPAGE, codepage, sizeof(codepage)))
    return CP_ACP;
  return static_cast<UINT>(atoi(codepage));
}

BOOL IsKeyMessage(UINT msg) {
  return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

} // namespace

KEYBOARD &KEYBOARD::Get() {
  // Built on first use, so the tables are filled once for the program.
  static KEYBOARD keyboard;
  return keyboard;
}

KEYBOARD::KEYBOARD() {
  LOGIT("KEYBOARD::KEYBOARD\n");
  BuildTables();
  CheckExtendedPairs();
  LOGIT("KEYBOARD::KEYBOARD done\n");
}

void KEYBOARD::BuildTables() {
  int s = CountFields(SCANCODES), w = CountFields(VIRTUALKEYS), d = CountFields(KEYNUMBERS);
  ORLIX_ASSERT_TEXT(s == d, "s.NumItems()==d.NumItems()", nullptr);
  ORLIX_ASSERT_TEXT(s == w, "s.NumItems()==w.NumItems()", nullptr);
  // n is the smallest of the three counts, so no row is read past its last field even when an
  // assertion above fails.
  int n = s < w ? (s < d ? s : d) : (w < d ? w : d);
  for (int i = 0; i < n; i++)
    Keys.push_back({Field(SCANCODES, i, 16), Field(VIRTUALKEYS, i, 16), Field(KEYNUMBERS, i, 10)});
}

// Every extended pair must name a key of the table, so that both of its forms get a number.
void KEYBOARD::CheckExtendedPairs() {
  for (const EXTENDEDPAIR &pair : EXTSCAN2SCANCODE) {
    int keyidx = -1;
    for (size_t i = 0; i < Keys.size() && keyidx == -1; i++)
      if (Keys[i].ScanCode == pair.ExtScan)
        keyidx = static_cast<int>(i);
    if (keyidx == -1)
      continue; // an extended modifier key: it has no number of its own
    // Each pair that names a table key must map to its scan code with the 0x80 bit set, which
    // KeyNumberOf relies on to match both forms.
    ORLIX_ASSERT_TEXT(pair.Scan == (pair.ExtScan | 0x80), "oldscan==extscan2scancode[i].scan", nullptr);
  }
}

unsigned KEYBOARD::KeyNumberOf(unsigned scancode, unsigned virtualkey) const {
  for (const SPECIALKEY &key : Keys)
    if (key.VirtualKey == virtualkey && (key.ScanCode | 0x80) == (scancode | 0x80))
      return key.KeyNumber + ((scancode & 0x80) ? 100 : 0);
  return 0;
}

uint8_t KEYBOARD::ModifierState() {
  // Bits: 1 Shift down, 2 Caps Lock toggled on (the low bit of its state), 4 Ctrl down, 8 Alt
  // down.
  uint8_t state = 0;
  if (GetKeyState(VK_SHIFT) < 0)
    state |= 1;
  if (GetKeyState(VK_CAPITAL) & 1)
    state |= 2;
  if (GetKeyState(VK_CONTROL) < 0)
    state |= 4;
  if (GetKeyState(VK_MENU) < 0)
    state |= 8;
  return state;
}

void KEYBOARD::TranslateCharacter(WPARAM wParam, KEYRECORD *record) const {
  UINT codepage = KeyboardCodePage();
  LOGIT("KEYBOARD::HandleKeyboardMsg cp= %u\n", codepage);
  // The character is the message's low byte read in the keyboard's code page; Char8 is always set,
  // Char16 only when that byte converts to exactly one wide character.
  char narrow = static_cast<char>(wParam & 0xFF);
  wchar_t wide = 0;
  record->CodePage = codepage;
  record->Char8 = static_cast<uint8_t>(narrow);
  // Char8 is also packed into Flags from KEYFLAG_CHARSHIFT up, or-ed into the flags
  // HandleKeyboardMsg set before calling.
  record->Flags |= KEYFLAG_CHAR8 | (static_cast<uint32_t>(record->Char8) << KEYFLAG_CHARSHIFT);
  if (MultiByteToWideChar(codepage, 0, &narrow, 1, &wide, 1) == 1) {
    record->Char16 = wide;
    record->Flags |= KEYFLAG_CHAR16;
  }
}

void KEYBOARD::TranslateImeCharacter(WPARAM wParam, KEYRECORD *record) const {
  LOGIT("KEYBOARD::HandleKeyboardMsg WM_IME_CHAR\n");
  UINT codepage = KeyboardCodePage();
  LOGIT("KEYBOARD::HandleKeyboardMsg WM_IME_CHAR cp= %u\n", codepage);
  // The high byte of wParam is a lead byte; when it is zero only the low byte is converted.
  char bytes[2] = {static_cast<char>((wParam >> 8) & 0xFF), static_cast<char>(wParam & 0xFF)};
  BOOL lead = bytes[0] != 0;
  wchar_t wsz[2] = {0, 0};
  int howmany = MultiByteToWideChar(codepage, 0, lead ? bytes : bytes + 1, lead ? 2 : 1, wsz, 2);
  LOGIT("KEYBOARD::HandleKeyboardMsg WM_IME_CHAR MultiByteToWideChar howmany= %d, wsz[0]= %04x\n", howmany, wsz[0]);
  record->CodePage = codepage;
  if (howmany >= 1) {
    record->Char16 = wsz[0];
    // The two lowest flag bits are cleared before KEYFLAG_CHAR16 is set; when nothing converts,
    // the flags stay as they are.
    record->Flags = (record->Flags & ~3u) | KEYFLAG_CHAR16;
  }
}

BOOL KEYBOARD::HandleKeyboardMsg(UINT msg, WPARAM wParam, LPARAM lParam, KEYRECORD *record) {
  // lParam bits 16 to 23 hold the scan code and bit 24 the extended-key flag.
  unsigned scan = (static_cast<unsigned>(lParam) >> 16) & 0xFF;
  BOOL extended = (static_cast<unsigned>(lParam) >> 24) & 1;
  LOGIT("KEYBOARD::HandleKeyboardMsg WM_KEY msg= %04x, mp1= %p, mp2= %p, scan= %02x, ext= %d\n", msg,
        reinterpret_cast<void *>(wParam), reinterpret_cast<void *>(lParam), scan, extended);
  record->Modifiers = ModifierState();
  // Flags are assigned, not or-ed, so nothing from a previous message survives, and KEYFLAG_SHIFT
  // stands for Shift or Caps Lock; the translators called below add to these flags, so this step
  // must come first.
  record->Flags = ((record->Modifiers & 3) ? KEYFLAG_SHIFT : 0) | ((record->Modifiers & 4) ? KEYFLAG_CONTROL : 0) |
                  ((record->Modifiers & 8) ? KEYFLAG_ALT : 0) | (scan ? KEYFLAG_SCANCODE : 0) |
                  (extended ? KEYFLAG_EXTENDED : 0);
  for (const EXTENDEDPAIR &pair : EXTSCAN2SCANCODE)
    if (extended && pair.ExtScan == scan)
      scan = pair.Scan;
  record->ScanCode = static_cast<uint8_t>(scan);
  record->WParam = static_cast<uint32_t>(wParam);
  record->LParam = static_cast<uint32_t>(lParam);
  if (IsKeyMessage(msg)) {
    record->KeyNumber = KeyNumberOf(scan, static_cast<unsigned>(wParam));
    BOOL control = (record->Modifiers & 4) != 0;
    if (control && (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_BACK)) {
      // With Ctrl held, Tab, Enter and Backspace give the characters 0, 10 and 127.
      record->Char8 = wParam == VK_TAB ? 0 : wParam == VK_RETURN ? 10 : 127;
      record->Flags |= KEYFLAG_CHAR8 | (static_cast<uint32_t>(record->Char8) << KEYFLAG_CHARSHIFT);
    }
  } else if (msg == WM_CHAR || msg == WM_SYSCHAR) {
    TranslateCharacter(wParam, record);
  } else if (msg == WM_IME_CHAR) {
    TranslateImeCharacter(wParam, record);
  } else {
    // Other messages return FALSE and leave Message and Accepted unset, while the fields written
    // above stay in the record.
    return FALSE;
  }
  record->Message = static_cast<uint16_t>(msg);
  record->Accepted = 1;
  return TRUE;
}
