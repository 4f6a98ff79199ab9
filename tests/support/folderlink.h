// A link to a folder made by a test, for the tests that deletes never follow a link out of a tree.
#pragma once

#include <windows.h>

#include <string>

namespace TESTSUPPORT {

// A link at link to the folder target: a junction, else a directory symbolic link, else a Unix symbolic
// link, which Wine reports as a reparse point although it makes neither of the others. Only a reparse
// point counts: some systems accept a link request without making one. The destructor removes a Unix
// link, which Wine cannot remove itself.
class FOLDERLINK {
public:
  FOLDERLINK(const std::string &link, const std::string &target);
  ~FOLDERLINK();
  FOLDERLINK(const FOLDERLINK &) = delete;
  FOLDERLINK &operator=(const FOLDERLINK &) = delete;
  BOOL Made;

private:
  std::string Link;
  BOOL Unix;
};

// TRUE when path is a reparse point (a link).
BOOL IsLinkEntry(const std::string &path);

} // namespace TESTSUPPORT
