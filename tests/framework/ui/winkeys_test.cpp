// The keyboard translator's records and the logging hot keys.
#include <gtest/gtest.h>

#include "framework/app/orlix.h"
#include "framework/ui/windows_win32.h"
#include "framework/ui/winkeys.h"
#include "tests/framework/ui/testdialogs.h"
#include "tests/support/casename.h"
#include "tests/support/minidump.h"
#include "tests/support/testsupport.h"
#include "tools/uidriver/uidriver.h"

namespace {

// Holds the given keys down in this thread's keyboard state for the object's life.
class KEYSDOWN {
public:
  // Saves this thread's whole keyboard state, clears Ctrl, Shift, Alt and Caps Lock so that
  // leftover state cannot change a translation, then marks each given key pressed with bit 0x80.
  // The destructor restores the saved state.
  KEYSDOWN(std::initializer_list<int> keys) {
    GetKeyboardState(Saved);
    BYTE state[256];
    memcpy(state, Saved, sizeof(state));
    for (int key : {VK_CONTROL, VK_SHIFT, VK_MENU, VK_CAPITAL})
      state[key] = 0;
    for (int key : keys)
      state[key] = 0x80;
    SetKeyboardState(state);
  }
  ~KEYSDOWN() { SetKeyboardState(Saved); }

private:
  // One byte per virtual-key code, the layout GetKeyboardState and SetKeyboardState use.
  BYTE Saved[256];
};

TEST(Keyboard, CharacterBecomesBothCharacters) {
  KEYSDOWN none({});
  KEYRECORD record = {};
  // lParam 0x00280001 means a repeat count of 1 and scan code 0x28 in bits 16–23. Character 0xE4
  // comes back unchanged as both the 8-bit and the 16-bit character, and again in the flags from
  // KEYFLAG_CHARSHIFT up.
  ASSERT_TRUE(KEYBOARD::Get().HandleKeyboardMsg(WM_CHAR, 0xE4, 0x00280001, &record));
  EXPECT_EQ(record.Accepted, 1);
  EXPECT_EQ(record.Message, WM_CHAR);
  EXPECT_EQ(record.Char8, 0xE4);
  EXPECT_EQ(record.Char16, 0x00E4);
  EXPECT_EQ((record.Flags >> KEYFLAG_CHARSHIFT) & 0xFF, 0xE4u);
}

TEST(Keyboard, SpecialKeysGetNumbersAndControlKeysCharacters) {
  KEYSDOWN control({VK_CONTROL});
  KEYRECORD f5 = {}, enter = {}, letter = {};
  // With Control held, F5 gets key number 15 and the control and scan-code flags. Enter gets
  // character 10. The letter A gets key number 0, so it does not count as a special key.
  ASSERT_TRUE(KEYBOARD::Get().HandleKeyboardMsg(WM_KEYDOWN, VK_F5, 0x003F0001, &f5));
  EXPECT_EQ(f5.KeyNumber, 15u);
  EXPECT_TRUE(f5.Flags & KEYFLAG_CONTROL);
  EXPECT_TRUE(f5.Flags & KEYFLAG_SCANCODE);
  ASSERT_TRUE(KEYBOARD::Get().HandleKeyboardMsg(WM_KEYDOWN, VK_RETURN, 0x001C0001, &enter));
  EXPECT_EQ(enter.Char8, 10);
  ASSERT_TRUE(KEYBOARD::Get().HandleKeyboardMsg(WM_KEYDOWN, 'A', 0x001E0001, &letter));
  EXPECT_EQ(letter.KeyNumber, 0u);
}

TEST(Keyboard, ExtendedKeysDifferFromTheKeypad) {
  KEYSDOWN none({});
  KEYRECORD keypad = {}, extended = {};
  // Both messages carry VK_HOME with scan code 0x47; only bit 24 (0x01000000) marks the second one
  // as extended. The keypad key gets a nonzero number of its own.
  KEYBOARD::Get().HandleKeyboardMsg(WM_KEYDOWN, VK_HOME, 0x00470001, &keypad);
  KEYBOARD::Get().HandleKeyboardMsg(WM_KEYDOWN, VK_HOME, 0x01470001, &extended);
  EXPECT_NE(keypad.KeyNumber, 0u);
  EXPECT_NE(keypad.KeyNumber, extended.KeyNumber);
  EXPECT_TRUE(extended.Flags & KEYFLAG_EXTENDED);
}

TEST(Keyboard, OtherMessagesAreRejected) {
  KEYRECORD record = {};
  // No key state is needed here: a mouse message returns false and leaves the zeroed record as it
  // was.
  EXPECT_FALSE(KEYBOARD::Get().HandleKeyboardMsg(WM_MOUSEMOVE, 0, 0, &record));
  EXPECT_EQ(record.Accepted, 0);
  EXPECT_EQ(record.Message, 0);
}

// Keys are held while F5 and F8 are sent; IsHotKey tells whether that combination should open and
// close the log.
struct HOTKEYCASE {
  const char *Name;
  std::vector<int> Keys;
  BOOL IsHotKey;
};

class HotKeyModifiers : public ::testing::TestWithParam<HOTKEYCASE> {};

// Ctrl+Shift+F5 opens the default log, Ctrl+Shift+F8 closes it; other modifiers leave logging alone.
TEST_P(HotKeyModifiers, OnlyControlShiftWithoutAlt) {
  // Every case must start with logging off and, at the end of the block, leave it off: either it
  // never opened, or F8 closed it.
  ASSERT_FALSE(LogitActive());
  {
    // The empty KEYSDOWN clears the modifiers and restores the state when the block ends; the
    // case's keys are then pressed on top of that cleared state.
    KEYSDOWN keys({});
    BYTE state[256];
    GetKeyboardState(state);
    for (int key : GetParam().Keys)
      state[key] = 0x80;
    SetKeyboardState(state);
    EXPECT_EQ(LogHotKey(WM_KEYDOWN, VK_F5), GetParam().IsHotKey);
    EXPECT_EQ(LogitActive(), GetParam().IsHotKey);
    // A key-up of F8 never counts, even with Control and Shift held, so the log stays open until
    // the key-down.
    EXPECT_FALSE(LogHotKey(WM_KEYUP, VK_F8));
    EXPECT_EQ(LogHotKey(WM_KEYDOWN, VK_F8), GetParam().IsHotKey);
  }
  EXPECT_FALSE(LogitActive());
}

INSTANTIATE_TEST_SUITE_P(Modifiers, HotKeyModifiers,
                         ::testing::Values(HOTKEYCASE{"controlshift", {VK_CONTROL, VK_SHIFT}, TRUE},
                                           HOTKEYCASE{"controlonly", {VK_CONTROL}, FALSE},
                                           HOTKEYCASE{"shiftonly", {VK_SHIFT}, FALSE},
                                           HOTKEYCASE{"withalt", {VK_CONTROL, VK_SHIFT, VK_MENU}, FALSE}),
                         TESTSUPPORT::CASENAME());

// Run by the test below in a process of its own: Ctrl+Shift+F9 reaches a dialog of a program that
// asked for crash dumps.
TEST(HotKeyChild, DISABLED_ControlShiftF9InADialog) {
  LogitSwitch("/CRASHDUMP");
  DIALOG dialog(IDD_PLAIN, nullptr, nullptr);
  KEYSDOWN keys({VK_CONTROL, VK_SHIFT});
  // The key goes into the dialog's queue with lParam 0, and KEYSDOWN makes Control and Shift read
  // as held when the dialog's thread checks the keyboard. Process(FALSE) runs the loop that
  // delivers the key. ExitProcess(0) is reached only if the hot key did not end the process, and
  // the parent then sees exit code 0.
  PostMessageA(dialog.Hwnd(), WM_KEYDOWN, VK_F9, 0);
  dialog.Process(FALSE);
  ExitProcess(0);
}

// The crash handler writes the dump of the thread that pressed the key; the process ends with the code
// of a fault that cannot continue.
TEST(HotKey, ControlShiftF9EndsTheProgramThroughTheCrashHandler) {
  // Dumps are looked for in the user's Desktop folder, as the shell records it in the registry.
  char desktop[MAX_PATH] = "";
  DWORD size = sizeof(desktop);
  RegGetValueA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Desktop",
               RRF_RT_REG_SZ, nullptr, desktop, &size);
  auto removedumps = [&desktop]() {
    for (const std::string &name : TESTSUPPORT::CrashDumpsIn(desktop))
      DeleteFileA((std::string(desktop) + "\\" + name).c_str());
  };
  // Clears old dumps first so that the count below sees only this run's dump.
  removedumps();
  TESTSUPPORT::TEMPFOLDER folder;
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, sizeof(exe));
  // Starts this same test program with only the child test selected; the disabled flag is needed
  // because of the DISABLED_ prefix.
  std::string command =
      std::string("\"") + exe +
      "\" --gtest_filter=HotKeyChild.DISABLED_ControlShiftF9InADialog --gtest_also_run_disabled_tests";
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.Path().c_str(), &startup,
                             &process));
  // The question comes while the dialog's thread waits for the handler: the box must not need that thread.
  HWND question = UIDRIVER::WaitForWindow("", "#32770", process.dwProcessId, 30000);
  EXPECT_NE(UIDRIVER::AnswerMessageBox(question, IDYES).find("has encountered an error"), std::string::npos);
  // A child still running after 60 seconds is ended with code 1, so the exit-code check fails
  // instead of the test hanging.
  if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0)
    TerminateProcess(process.hProcess, 1);
  DWORD exitcode = 0;
  GetExitCodeProcess(process.hProcess, &exitcode);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  EXPECT_EQ(exitcode, static_cast<DWORD>(EXCEPTION_NONCONTINUABLE_EXCEPTION));
  std::vector<std::string> dumps = TESTSUPPORT::CrashDumpsIn(desktop);
  ASSERT_EQ(dumps.size(), 1u);
  TESTSUPPORT::MINIDUMPINFO dump =
      TESTSUPPORT::ReadMinidump(TESTSUPPORT::Gunzip(std::string(desktop) + "\\" + dumps[0]));
  EXPECT_TRUE(dump.Valid) << dumps[0];
  EXPECT_EQ(dump.ExceptionCode, static_cast<DWORD>(EXCEPTION_NONCONTINUABLE_EXCEPTION));
  // dwThreadId is the child's first thread, the one running the dialog, so the dump must record
  // the thread that got the key.
  EXPECT_EQ(dump.ThreadId, process.dwThreadId);
  removedumps();
}

} // namespace
