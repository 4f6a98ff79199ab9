// Trees of small files for tests.
#include "tests/support/filetree.h"

#include <windows.h>

#include "tests/support/testsupport.h"

namespace TESTSUPPORT {

namespace {

// Walks one folder and its subfolders. relative is empty or ends with a backslash, so the search
// pattern is root\relative* and keys come out as "sub\name". A folder that cannot be searched adds
// nothing.
void Collect(const std::string &root, const std::string &relative, FILES *files) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((root + "\\" + relative + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return;
  do {
    std::string name = found.cFileName;
    // Without this skip the walk would descend into the folder itself and its parent.
    if (name == "." || name == "..")
      continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      Collect(root, relative + name + "\\", files);
    else
      (*files)[relative + name] = ReadFile(root + "\\" + relative + name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

} // namespace

void PlantFiles(const std::string &root, const FILES &files) {
  for (const auto &file : files) {
    // Each backslash after the drive's root ends a folder to make, in order: "C:\t\a\b.txt" makes
    // "C:\t", then "C:\t\a". Folders that already exist just fail and are passed over.
    std::string path = root + "\\" + file.first;
    // From after the drive's root: "C:\" itself is no folder to make.
    for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
      CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
    WriteFile(path, file.second);
  }
}

FILES FileTree(const std::string &root) {
  FILES files;
  Collect(root, "", &files);
  return files;
}

std::string Replaced(std::string text, const std::string &from, const std::string &to) {
  // The search resumes past the inserted text, so a to that contains from is not replaced again:
  // Replaced("a", "a", "aa") gives "aa".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

} // namespace TESTSUPPORT
