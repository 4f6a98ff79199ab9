// Test-only access to the members of the shared test archives: just enough of the ZIP
// directory to find a member's compressed data.
#pragma once

#include <stdint.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct ZIPFIXTURE_MEMBER {
  std::string name;
  unsigned method;
  unsigned flags;
  uint32_t crc;
  uint64_t size;
  std::vector<uint8_t> data; // the compressed bytes
};

// The shared folder: ORLIX_SHARED_DIR when set, else ../shared from the current folder.
inline std::string SharedDir() {
  const char *dir = getenv("ORLIX_SHARED_DIR");
  return dir && *dir ? dir : "../shared";
}

// Reads a whole file; false when it cannot be opened.
inline bool ReadWholeFile(const std::string &path, std::vector<uint8_t> *content) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  content->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

inline uint32_t Le(const std::vector<uint8_t> &b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; i--)
    v = v << 8 | (at + i < b.size() ? b[at + i] : 0);
  return v;
}

// Lists the members of an archive from its central directory (sizes and CRC from there, as
// data descriptors may leave the local header without them). Returns false when the archive
// has no readable directory.
inline bool ReadZipFixture(const std::vector<uint8_t> &zip, std::vector<ZIPFIXTURE_MEMBER> *members) {
  size_t end = zip.size() >= 22 ? zip.size() - 22 : 0;
  while (end > 0 && Le(zip, end, 4) != 0x06054b50)
    end--;
  if (Le(zip, end, 4) != 0x06054b50)
    return false;
  size_t at = Le(zip, end + 16, 4);
  for (unsigned n = Le(zip, end + 10, 2); n > 0; n--) {
    if (Le(zip, at, 4) != 0x02014b50)
      return false;
    ZIPFIXTURE_MEMBER m;
    m.flags = Le(zip, at + 8, 2);
    m.method = Le(zip, at + 10, 2);
    m.crc = Le(zip, at + 16, 4);
    uint32_t packed = Le(zip, at + 20, 4);
    m.size = Le(zip, at + 24, 4);
    size_t nameLength = Le(zip, at + 28, 2);
    size_t local = Le(zip, at + 42, 4);
    if (at + 46 + nameLength > zip.size())
      return false;
    m.name.assign(zip.begin() + at + 46, zip.begin() + at + 46 + nameLength);
    size_t data = local + 30 + Le(zip, local + 26, 2) + Le(zip, local + 28, 2);
    if (Le(zip, local, 4) != 0x04034b50 || data + packed > zip.size())
      return false;
    m.data.assign(zip.begin() + data, zip.begin() + data + packed);
    members->push_back(m);
    at += 46 + nameLength + Le(zip, at + 30, 2) + Le(zip, at + 32, 2);
  }
  return true;
}
