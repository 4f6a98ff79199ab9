// A product that a test installs: its product key, a target folder of its own and its uninstall record,
// which go with the object; the payload archives and names its distribution folder gets.
#pragma once

#include <string>

#include "tests/support/testsupport.h"

namespace TESTSUPPORT {

// The parent of the uninstall records below HKEY_LOCAL_MACHINE, with its closing backslash.
extern const char UNINSTALLKEYS[];

// The process id and a number counting up in this process ("812_3"): a part of a name that no other
// test, running now or before in this process, takes.
std::string UniquePart();
// A file that make_copyfixtures.py made, named below its folder ("full\\setup.fil").
std::string CopyFixture(const std::string &path);
// Copies the archives a fixture holds (setup.fil, and custom.fil where it has one) into folder.
void CopyPayload(const std::string &fixture, const std::string &folder);
// A path as a value of setup.cfg, whose backslashes are doubled.
std::string CfgPath(const std::string &path);

class TESTPRODUCT {
public:
  // The product key is keyprefix followed by unique (empty for a fixed key); its uninstall record is
  // removed at the end.
  explicit TESTPRODUCT(const std::string &keyprefix, const std::string &unique = UniquePart());
  ~TESTPRODUCT();
  TESTPRODUCT(const TESTPRODUCT &) = delete;
  TESTPRODUCT &operator=(const TESTPRODUCT &) = delete;

  std::string RecordKey() const { return UNINSTALLKEYS + Key; }
  REGVALUES Record() const { return RegistryValues(HKEY_LOCAL_MACHINE, RecordKey()); }
  // A value of the uninstall record; "<none>" when it is missing.
  std::string Record(const std::string &name) const {
    return RegistryText(HKEY_LOCAL_MACHINE, RecordKey(), name.c_str());
  }
  bool WriteRecord(const REGVALUES &values) const {
    return WriteRegistryTexts(HKEY_LOCAL_MACHINE, RecordKey(), values);
  }

  // Beside the key, for other names of the product that no other test may take.
  const std::string Unique;
  const std::string Key;
  // "Demo Notes" in a fresh temporary folder, not made; a test may name another. It goes at the end.
  std::string Target;

private:
  TEMPFOLDER Targets;
};

} // namespace TESTSUPPORT
