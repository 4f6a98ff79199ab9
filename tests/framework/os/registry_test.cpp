// REGISTRY on Wine's registry: keys of a test product under HKLM and HKCU, removed after each test.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "framework/app/orlix.h"
#include "framework/os/osys_win32.h"
#include "framework/os/registry.h"
#include "tests/support/casename.h"
#include "tests/support/tracecapture.h"
#include "tests/support/testsupport.h"

namespace {

// Parent of every key the fixture makes; the product key lies below it in both roots.
const char PRODUCTBASE[] = "Software\\Orlix";

// The test product's key name below "Software\Orlix", unique to this process; removed from both
// roots before and after each test, as is its autostart entry.
class Registry : public ::testing::Test {
protected:
  // Product holds the process id, so test processes running at the same time use different keys.
  // Calling Remove first clears anything an aborted earlier run left behind.
  Registry() : Product("SetupTest_" + std::to_string(GetCurrentProcessId())), Trace(2) { Remove(); }
  ~Registry() override { Remove(); }

  void Remove() {
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      HKEY base;
      if (RegOpenKeyExA(root, PRODUCTBASE, 0, KEY_ALL_ACCESS, &base) == ERROR_SUCCESS) {
        // Failures are ignored, since the key may already be gone.
        RegDeleteTreeA(base, Product.c_str());
        RegDeleteKeyA(base, Product.c_str());
        RegCloseKey(base);
      }
    }
    HKEY run;
    // Also removes the Run value of the same name, which the SetAutostart test writes.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0, KEY_ALL_ACCESS,
                      &run) == ERROR_SUCCESS) {
      RegDeleteValueA(run, Product.c_str());
      RegCloseKey(run);
    }
  }

  std::string Path(const std::string &sub = "") const {
    // For example, Product "SetupTest_1234" with sub "Sub" gives
    // "Software\\Orlix\\SetupTest_1234\\Sub". An empty sub adds no trailing backslash.
    return std::string(PRODUCTBASE) + "\\" + Product + (sub.empty() ? "" : "\\" + sub);
  }

  static bool KeyExists(HKEY root, const std::string &path) {
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    RegCloseKey(key);
    return true;
  }

  // The raw type and bytes of a value, as the system stores them.
  static bool RawValue(HKEY root, const std::string &path, const char *value, DWORD *type, std::string *data) {
    char buffer[8192];
    DWORD size = sizeof(buffer);
    // RRF_RT_ANY accepts any type and RRF_NOEXPAND leaves %...% text as stored. size comes back as
    // the byte count, so data holds exactly the returned bytes; values over 8192 bytes fail.
    if (RegGetValueA(root, path.c_str(), value, RRF_RT_ANY | RRF_NOEXPAND, type, buffer, &size) != ERROR_SUCCESS)
      return false;
    data->assign(buffer, size);
    return true;
  }

  static void SetRaw(HKEY root, const std::string &path, const char *value, DWORD type, const std::string &data) {
    HKEY key;
    // An ASSERT in this void helper only returns from the helper; the calling test carries on.
    ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, value, 0, type, reinterpret_cast<const BYTE *>(data.data()),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }

  static std::string Bytes(const STRING &text) {
    // Copies Length bytes from Data, so zero bytes inside the text survive and tests can compare
    // exact bytes.
    return std::string(reinterpret_cast<const char *>(text.Data()), static_cast<size_t>(text.Length()));
  }

  std::string Product;
  TESTSUPPORT::TRACECAPTURE Trace;
};

} // namespace

TEST_F(Registry, ReadModeDoesNotCreateTheKeyTheUserFormDoes) {
  {
    // REGISTRY_READ only opens an existing key. Remove deleted the product key, so it stays closed
    // and has a null key name.
    REGISTRY key(HKEY_CURRENT_USER, PRODUCTBASE, Product.c_str(), REGISTRY_READ);
    EXPECT_FALSE(key.IsOpen());
    EXPECT_TRUE(key.GetKeyName().IsNull());
    REGISTRY writer(HKEY_CURRENT_USER, PRODUCTBASE, Product.c_str(), REGISTRY_WRITE);
    EXPECT_FALSE(writer.IsOpen());
  }
  // Neither read nor write mode created the key.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Path()));
  for (int user : {REGISTRY_USER_MACHINE, REGISTRY_USER_CURRENT}) {
    // The (app, base, user) form creates the key. As the GetRoot check shows,
    // REGISTRY_USER_MACHINE picks HKLM and REGISTRY_USER_CURRENT picks HKCU.
    REGISTRY key(Product.c_str(), PRODUCTBASE, user);
    EXPECT_TRUE(key.IsOpen());
    EXPECT_EQ(key.GetRoot(), user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE);
    EXPECT_STREQ(key.GetKeyName().Ptr(), Path().c_str());
  }
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, Path()));
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Path()));
  // Any other user value is a root handle itself.
  REGISTRY key(Product.c_str(), PRODUCTBASE, reinterpret_cast<intptr_t>(HKEY_CURRENT_USER));
  EXPECT_TRUE(key.IsOpen());
  EXPECT_EQ(key.GetRoot(), HKEY_CURRENT_USER);
}

struct PATHCASE {
  const char *Base;
  const char *App;
};

class RegistryPath : public Registry, public ::testing::WithParamInterface<PATHCASE> {};

TEST_P(RegistryPath, BackslashesAtTheJoinDoNotMatter) {
  // Adds an optional trailing backslash to base and optional leading ones to app. For example,
  // case {"\\", "\\"} gives "Software\\Orlix\\" and "\\SetupTest_n\\Sub", yet the key name has
  // single backslashes only.
  std::string base = std::string(PRODUCTBASE) + GetParam().Base;
  std::string app = GetParam().App + Product + "\\Sub";
  REGISTRY key(HKEY_CURRENT_USER, base.c_str(), app.c_str(), REGISTRY_CREATE);
  ASSERT_TRUE(key.IsOpen());
  EXPECT_STREQ(key.GetKeyName().Ptr(), Path("Sub").c_str());
}

// The cases are: no backslash at the join, one on the base, two on app, and one on each.
INSTANTIATE_TEST_SUITE_P(Cases, RegistryPath,
                         ::testing::Values(PATHCASE{"", ""}, PATHCASE{"\\", ""}, PATHCASE{"", "\\\\"},
                                           PATHCASE{"\\", "\\"}));

// REGISTRY(HKEY_CLASSES_ROOT, "", ".ext") is how file types are reached: the key lies right below the root.
TEST_F(Registry, AnEmptyOrNullBaseKeyOpensAppBelowTheRoot) {
  // Both an empty and a null base put Path() straight below HKEY_CURRENT_USER.
  for (const char *base : {"", static_cast<const char *>(nullptr)}) {
    REGISTRY key(HKEY_CURRENT_USER, base, Path().c_str(), REGISTRY_CREATE);
    ASSERT_TRUE(key.IsOpen()) << (base ? "empty base" : "null base");
    EXPECT_STREQ(key.GetKeyName().Ptr(), Path().c_str());
  }
  // The extension comes from Product, so the HKEY_CLASSES_ROOT key is unique to this process.
  std::string extension = "." + Product;
  {
    REGISTRY classes(HKEY_CLASSES_ROOT, "", extension.c_str(), REGISTRY_CREATE);
    EXPECT_TRUE(classes.IsOpen());
    EXPECT_STREQ(classes.GetKeyName().Ptr(), extension.c_str());
  }
  // Remove does not touch HKEY_CLASSES_ROOT, so the test deletes the key itself once classes has
  // gone out of scope.
  EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, extension.c_str()), ERROR_SUCCESS);
}

TEST_F(Registry, TrailingBackslashesOfTheResultAreRemovedAndAppMayBeNull) {
  // Two trailing backslashes on base and a null app still give the plain key name.
  std::string base = Path() + "\\\\";
  REGISTRY key(HKEY_CURRENT_USER, base.c_str(), nullptr, REGISTRY_CREATE);
  ASSERT_TRUE(key.IsOpen());
  EXPECT_STREQ(key.GetKeyName().Ptr(), Path().c_str());
}

TEST_F(Registry, ABadModeIsReportedAndLeavesTheKeyClosed) {
  // The mode value 259 is not accepted: one assertion with the text "FALSE" is logged and nothing
  // is opened.
  REGISTRY key(HKEY_CURRENT_USER, PRODUCTBASE, Product.c_str(), 259);
  EXPECT_FALSE(key.IsOpen());
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("FALSE"), 1);
  // An app starting with '<' logs one assertion, yet the key is still made, as the cleanup below
  // shows.
  REGISTRY self("<self>", PRODUCTBASE, REGISTRY_USER_CURRENT);
  EXPECT_EQ(TESTSUPPORT::AssertionsLogged("app[0]!='<'"), 1);
  // The key "<self>" was still created: remove it.
  HKEY base;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, PRODUCTBASE, 0, KEY_ALL_ACCESS, &base), ERROR_SUCCESS);
  RegDeleteKeyA(base, "<self>");
  RegCloseKey(base);
}

TEST_F(Registry, WritesStoreTheirTypesAndTrace) {
  REGISTRY key(Product.c_str(), PRODUCTBASE, REGISTRY_USER_MACHINE);
  ASSERT_TRUE(key.IsOpen());
  // Text goes in as REG_SZ, pointer plus length as REG_BINARY and an unsigned long as REG_DWORD. A
  // null name writes the key's default value.
  EXPECT_TRUE(key.Write("Text", "abc"));
  EXPECT_TRUE(key.Write("Binary", "\x01\x00\x02", 3));
  EXPECT_TRUE(key.Write("Number", 4711UL));
  EXPECT_TRUE(key.Write(nullptr, "default"));
  DWORD type;
  std::string data;
  ASSERT_TRUE(RawValue(HKEY_LOCAL_MACHINE, Path(), "Text", &type, &data));
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // Write passes the text's length without its zero; the system adds the zero that follows the data
  // (as NT does, "if user forgot to count terminating null"), and reading drops it again.
  EXPECT_EQ(data, std::string("abc\0", 4));
  STRING text;
  ASSERT_TRUE(key.Read("Text", text));
  EXPECT_EQ(Bytes(text), "abc");
  EXPECT_EQ(text.GetBlockSize(), 96);
  ASSERT_TRUE(RawValue(HKEY_LOCAL_MACHINE, Path(), "Binary", &type, &data));
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(data, std::string("\x01\x00\x02", 3));
  ASSERT_TRUE(RawValue(HKEY_LOCAL_MACHINE, Path(), "Number", &type, &data));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  // 4711 is 0x1267, stored low byte first as 0x67 0x12 0x00 0x00.
  EXPECT_EQ(data, std::string("\x67\x12\x00\x00", 4));
  // A null value name reads the default value written above.
  ASSERT_TRUE(RawValue(HKEY_LOCAL_MACHINE, Path(), nullptr, &type, &data));
  EXPECT_EQ(data, std::string("default\0", 8));
  std::string log = Trace.Content();
  // Write traces each value with its data and a zero error code as 8 hex digits; binary data is
  // not printed.
  EXPECT_NE(log.find("] REGISTRY::Write String value= Text; data=abc, error=00000000\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] REGISTRY::Write binary value= Binary, error=00000000\r\n"), std::string::npos);
  EXPECT_NE(log.find("] REGISTRY::Write DWORD value= Number; data=4711, error=00000000\r\n"), std::string::npos);
}

TEST_F(Registry, AnUnopenedKeyFailsEveryCallAndTracesTheAttempt) {
  // Read mode on the removed product key leaves the key closed.
  REGISTRY key(HKEY_CURRENT_USER, PRODUCTBASE, Product.c_str(), REGISTRY_READ);
  ASSERT_FALSE(key.IsOpen());
  EXPECT_FALSE(key.Write("Text", "abc"));
  STRING text("unchanged");
  EXPECT_FALSE(key.Read("Text", text));
  // A failed Read leaves the STRING it was given unchanged.
  EXPECT_STREQ(text.Ptr(), "unchanged");
  EXPECT_FALSE(key.DeleteValue("Text"));
  std::string log = Trace.Content();
  // Every call on the unopened key traces error 6: Write as 8 hex digits, Read and delete in
  // decimal.
  EXPECT_NE(log.find("] REGISTRY::Write String value= Text; data=abc, error=00000006\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] REGISTRY::Read key=Text, ok=0, error=6\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] REGISTRY::delete value= Text, error=6\r\n"), std::string::npos) << log;
}

TEST_F(Registry, ReadIntoAStringGrowsPast2048Bytes) {
  // The first and last characters differ from the rest, so a cut or shifted copy would fail the
  // comparison.
  std::string big(3000, 'x');
  big[0] = 'A';
  big[2999] = 'Z';
  REGISTRY key(Product.c_str(), PRODUCTBASE, REGISTRY_USER_CURRENT);
  ASSERT_TRUE(key.Write("Big", big.c_str()));
  STRING text;
  ASSERT_TRUE(key.Read("Big", text));
  EXPECT_EQ(Bytes(text), big);
  std::string log = Trace.Content();
  EXPECT_NE(log.find("] REGISTRY::Read key=Big, ok=1, error=0\r\n"), std::string::npos) << log;
}

struct READCASE {
  const char *Name;
  DWORD Type;
  std::string Stored;
  std::string Read;
};

class RegistryRead : public Registry, public ::testing::WithParamInterface<READCASE> {};

// REG_SZ loses its trailing zeros but never its first byte; other types keep every byte.
TEST_P(RegistryRead, StringValuesLoseTrailingZeros) {
  // SetRaw stores the bytes exactly, zeros included, without going through REGISTRY::Write.
  SetRaw(HKEY_CURRENT_USER, Path(), "Value", GetParam().Type, GetParam().Stored);
  REGISTRY key(HKEY_CURRENT_USER, PRODUCTBASE, Product.c_str(), REGISTRY_READ);
  STRING text;
  ASSERT_TRUE(key.Read("Value", text));
  EXPECT_EQ(Bytes(text), GetParam().Read);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryRead,
    ::testing::Values(READCASE{"TwoZeros", REG_SZ, std::string("abc\0\0", 5), "abc"},
                      READCASE{"NoTerminator", REG_SZ, "abc", "abc"},
                      READCASE{"Empty", REG_SZ, std::string("\0", 1), std::string("\0", 1)},
                      READCASE{"Binary", REG_BINARY, std::string("ab\0\0", 4), std::string("ab\0\0", 4)},
                      READCASE{"Expand", REG_EXPAND_SZ, std::string("%x%\0", 4), std::string("%x%\0", 4)}),
    TESTSUPPORT::CASENAME());

TEST_F(Registry, ReadIntoABufferReportsTheSize) {
  REGISTRY key(Product.c_str(), PRODUCTBASE, REGISTRY_USER_CURRENT);
  ASSERT_TRUE(key.Write("Bytes", "abcdef", 6));
  char buffer[16];
  // Filling with 'x' shows exactly which bytes each Read wrote.
  memset(buffer, 'x', sizeof(buffer));
  unsigned long size = sizeof(buffer);
  // With room to spare, Read reports 6 bytes and puts a zero after them.
  ASSERT_TRUE(key.Read("Bytes", buffer, &size));
  EXPECT_EQ(size, 6u);
  EXPECT_STREQ(buffer, "abcdef") << "a zero byte follows the data";
  memset(buffer, 'x', sizeof(buffer));
  // A size of exactly 6 takes the data but leaves no room for the zero byte.
  size = 6;
  ASSERT_TRUE(key.Read("Bytes", buffer, &size));
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(buffer[6], 'x') << "no room for the zero byte";
  size = sizeof(buffer);
  ASSERT_TRUE(key.Read("Bytes", nullptr, &size)) << "a null buffer asks for the size only";
  EXPECT_EQ(size, 6u);
  ASSERT_TRUE(key.Write("Text", "abcdef"));
  // The stored text is "abcdef" plus the zero the system adds. A 3-byte buffer is too small, so
  // Read fails and sets size to 0, not to the size needed.
  size = 3;
  EXPECT_FALSE(key.Read("Text", buffer, &size));
  EXPECT_EQ(size, 0u);
  size = sizeof(buffer);
  // A missing value also fails and sets size to 0.
  EXPECT_FALSE(key.Read("Missing", buffer, &size));
  EXPECT_EQ(size, 0u);
  STRING text("kept");
  EXPECT_FALSE(key.Read("Missing", text));
  EXPECT_STREQ(text.Ptr(), "kept");
  // A missing value traces error 2.
  EXPECT_NE(Trace.Content().find("] REGISTRY::Read key=Missing, ok=0, error=2\r\n"), std::string::npos);
}

TEST_F(Registry, DeleteValueAndKeyWithAndWithoutTree) {
  REGISTRY key(Product.c_str(), PRODUCTBASE, REGISTRY_USER_CURRENT);
  ASSERT_TRUE(key.Write("Text", "abc"));
  EXPECT_TRUE(key.DeleteValue("Text"));
  // The value is already gone, so this delete fails and traces error 2.
  EXPECT_FALSE(key.DeleteValue("Text"));
  { REGISTRY deep(HKEY_CURRENT_USER, Path("Tree\\Deeper\\Deepest").c_str(), nullptr, REGISTRY_CREATE); }
  { REGISTRY empty(HKEY_CURRENT_USER, Path("Empty").c_str(), nullptr, REGISTRY_CREATE); }
  // Without the tree flag, a key that has subkeys is not deleted and all three levels remain.
  EXPECT_FALSE(key.DeleteKey("Tree", FALSE)) << "a key with subkeys needs the tree delete";
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Path("Tree\\Deeper\\Deepest")));
  // With the tree flag, Tree goes together with Deeper and Deepest.
  EXPECT_TRUE(key.DeleteKey("Tree", TRUE));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Path("Tree")));
  EXPECT_TRUE(key.DeleteKey("Empty", FALSE));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Path("Empty")));
  // Once Empty is gone, even a tree delete of it fails.
  EXPECT_FALSE(key.DeleteKey("Empty", TRUE));
  EXPECT_FALSE(key.DeleteKey("", TRUE)) << "an empty name never deletes the key itself";
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Path()));
  std::string log = Trace.Content();
  EXPECT_NE(log.find("] REGISTRY::delete value= Text, error=0\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("] REGISTRY::delete value= Text, error=2\r\n"), std::string::npos);
  EXPECT_NE(log.find("] REGISTRY::delete key= Tree, error=0\r\n"), std::string::npos);
  EXPECT_NE(log.find("] REGISTRY::delete key= Empty, error=0\r\n"), std::string::npos);
}

TEST_F(Registry, SetAutostartQuotesTheOwnPathAndRemovesWithNull) {
  const char RUN[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  // Expected stored text: this program's own path in quotes.
  std::string quoted = "\"" + std::string(OSYS::GetProgramPath().Ptr()) + "\"";
  STRING lowered = OSYS::GetProgramPath();
  lowered.ToLower();
  DWORD type;
  std::string data;
  // Each way of naming this program stores the same quoted path. These include the "<self>" and
  // "<OWNFILE>" markers and the lowercase path, which shows the path comparison ignores case.
  const char *selves[] = {"<self>", "<OWNFILE>", REGISTRY_AUTOSTART_SELF, lowered.Ptr()};
  for (const char *self : selves) {
    // SetAutostart writes under HKCU's Run key, as RawValue reads it there, while this REGISTRY is
    // only opened for reading on PRODUCTBASE.
    REGISTRY any(HKEY_CURRENT_USER, PRODUCTBASE, nullptr, REGISTRY_READ);
    ASSERT_TRUE(any.SetAutostart(Product.c_str(), self));
    ASSERT_TRUE(RawValue(HKEY_CURRENT_USER, RUN, Product.c_str(), &type, &data));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(data, quoted + std::string(1, '\0')) << "stored with its terminating zero";
  }
  REGISTRY any(HKEY_CURRENT_USER, PRODUCTBASE, nullptr, REGISTRY_READ);
  // Any other command is stored as given, without quotes. The 16 bytes are its 15 characters plus
  // the zero.
  ASSERT_TRUE(any.SetAutostart(Product.c_str(), "C:\\other.exe -x"));
  ASSERT_TRUE(RawValue(HKEY_CURRENT_USER, RUN, Product.c_str(), &type, &data));
  EXPECT_EQ(data, std::string("C:\\other.exe -x", 16));
  // A null command removes the value; with nothing left, a second removal fails.
  EXPECT_TRUE(any.SetAutostart(Product.c_str(), nullptr));
  EXPECT_FALSE(RawValue(HKEY_CURRENT_USER, RUN, Product.c_str(), &type, &data));
  EXPECT_FALSE(any.SetAutostart(Product.c_str(), nullptr)) << "nothing left to remove";
}

TEST_F(Registry, CloseForgetsTheHandle) {
  REGISTRY key(Product.c_str(), PRODUCTBASE, REGISTRY_USER_CURRENT);
  ASSERT_TRUE(key.IsOpen());
  // Close may be called twice, and a Write after Close fails.
  key.Close();
  EXPECT_FALSE(key.IsOpen());
  key.Close();
  EXPECT_FALSE(key.Write("Text", "abc"));
}
