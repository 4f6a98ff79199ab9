// Folder creation below the extraction root, with the checks that keep every member inside it.
#include "unzip/unzippaths.h"

#include <windows.h>

#include "framework/os/osysfile.h"
#include "unzip/zipformat.h"

int UNZIPPATHS::PrepareRoot(const std::string &folder, bool freshen) {
  Root = folder;
  // "C:/" is the drive's root and keeps its separator; only "C:" means the drive's current folder.
  while (Root.size() > 1 && Root.back() == '/' && !(Root.size() == 3 && Root[1] == ':'))
    Root.pop_back();
  // Appending "." turns "C:" into "C:.", an explicit path to the drive's current folder.
  if (Root.size() == 2 && Root[1] == ':')
    Root += '.';
  // The limit is 258 so that the "/" appended below still fits.
  if (Root.size() > UNZIPPATHS_MAXPATH - 1)
    return TooLong(Root);
  if (!Root.empty()) {
    // Only the last level is created; when freshening, a missing root is neither created nor
    // reported.
    if (!OSYS::IsFolder(Root.c_str()) && !freshen && !CreateDirectoryA(Root.c_str(), nullptr)) {
      Report.Say("checkdir:  can't create extraction directory: %s\n", Root.c_str());
      return UNZIP_BADZIP;
    }
    // An empty root stays empty, so member paths stay relative to the current folder.
    if (Root.back() != '/')
      Root += '/';
  }
  FindVolumeType();
  return UNZIP_OK;
}

void UNZIPPATHS::FindVolumeType() {
  char volume[MAX_PATH] = "";
  char system[MAX_PATH] = "";
  const char *where = Root.empty() ? "." : Root.c_str();
  // FatVolume is true only when both queries succeed and the file system name starts with "FAT" in
  // any case; any failure leaves it false.
  FatVolume = GetVolumePathNameA(where, volume, sizeof(volume)) &&
              GetVolumeInformationA(volume, nullptr, 0, nullptr, nullptr, nullptr, system, sizeof(system)) &&
              _strnicmp(system, "FAT", 3) == 0;
}

int UNZIPPATHS::TooLong(const std::string &path) {
  Report.Say("checkdir error:  path too long: %s\n", path.c_str());
  return UNZIP_NOBUFFERS;
}

int UNZIPPATHS::BuildPath(const std::vector<std::string> &parts, bool folderEntry, const std::string &member,
                          bool freshen, std::string *path, bool *skip, bool *created) {
  *path = Root;
  *skip = false;
  *created = false;
  // A file member's last part is its name, so one fewer folder is entered.
  size_t folders = folderEntry ? parts.size() : parts.size() - 1;
  for (size_t i = 0; i < folders; i++) {
    *path += parts[i];
    // Each folder prefix is checked before its "/" is added; on an error or a skip, *path is left
    // at that prefix.
    int result = EnterFolder(path, member, freshen, skip, created);
    if (result != UNZIP_OK || *skip)
      return result;
    *path += '/';
  }
  if (!folderEntry)
    *path += parts.back();
  // The full path may use all 259 characters; root "out/" with parts "a", "b" and "c.txt", for
  // example, gives "out/a/b/c.txt".
  return path->size() > UNZIPPATHS_MAXPATH ? TooLong(*path) : UNZIP_OK;
}

// A folder below the root that is a link (a junction or a symbolic link) could lead anywhere:
// the member is refused rather than written through it.
int UNZIPPATHS::EnterFolder(std::string *path, const std::string &member, bool freshen, bool *skip, bool *created) {
  // The limit is 258 because BuildPath appends "/" after this folder.
  if (path->size() > UNZIPPATHS_MAXPATH - 1)
    return TooLong(*path);
  // A cached path is accepted with no new attribute query.
  if (Known.count(*path))
    return UNZIP_OK;
  DWORD attributes = GetFileAttributesA(path->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Freshening only replaces files that exist, so a missing folder means the member is skipped
    // and nothing is created.
    if (freshen) {
      *skip = true;
      return UNZIP_OK;
    }
    if (!CreateDirectoryA(path->c_str(), nullptr)) {
      Report.Say("checkdir error:  can't create %s\n                 unable to process %s.\n", path->c_str(),
                 member.c_str());
      return UNZIP_BADZIP;
    }
    *created = true;
    Known.insert(*path);
    return UNZIP_OK;
  }
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    Report.Say("checkdir error:  %s exists but is not directory\n                 unable to process %s.\n",
               path->c_str(), member.c_str());
    return UNZIP_BADZIP;
  }
  // This is checked after the directory test, so a junction or a link to a directory, which
  // carries both attributes, is refused here.
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    Report.Say("checkdir error:  %s is a link, not a folder of its own\n                 unable to process %s.\n",
               path->c_str(), member.c_str());
    return UNZIP_BADZIP;
  }
  // Only folders verified as real folders enter the cache.
  Known.insert(*path);
  return UNZIP_OK;
}
