// Links in test trees: to a folder (a junction, a directory symbolic link or a Unix link, whichever the
// system makes) and to a file (a Unix link under Wine), each removed as a link when the object goes.
#pragma once

#include <windows.h>

#include <string>

namespace TESTSUPPORT {

// TRUE when path is a reparse point (a link of any kind).
BOOL IsLinkEntry(const std::string &path);

// Only a reparse point counts as made: some systems accept a link request without making one.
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

// Wine makes a Unix link to a file but shows it as the file itself: Made is FALSE there.
class FILELINK {
public:
  FILELINK(const std::string &link, const std::string &target);
  ~FILELINK();
  FILELINK(const FILELINK &) = delete;
  FILELINK &operator=(const FILELINK &) = delete;
  BOOL Made;

private:
  std::string Link;
};

} // namespace TESTSUPPORT
