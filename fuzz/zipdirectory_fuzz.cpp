// Fuzz entry point for the archive reader: the input is a whole archive; every directory entry
// is read, its local header sought, its name mapped and matched, and its data walked.
#include "unzip/zipdirectory.h"
#include "unzip/zipmatch.h"
#include "unzip/zipnames.h"

#include <stdlib.h>
#include <string.h>

namespace {

class MEMINPUT : public ZIPINPUT {
public:
  MEMINPUT(const uint8_t *data, size_t size) : data(data), size(size) {}
  uint64_t Size() override { return size; }
  bool ReadAt(uint64_t offset, void *buffer, size_t n) override {
    if (offset > size || n > size - offset)
      return false;
    memcpy(buffer, data + offset, n);
    return true;
  }

private:
  const uint8_t *data;
  size_t size;
};

// Messages must be whole texts; their content is not checked.
class NULLREPORT : public ZIPREPORT {
public:
  void Message(const char *text) override {
    if (!text || strlen(text) > (1u << 20))
      abort();
  }
};

// Reads a member's compressed data the way a decoder would, in pieces, checking the promise
// that it never hands out more than the compressed size.
void WalkData(MEMINPUT &input, uint64_t start, uint64_t length) {
  ZIPDATASOURCE source(input, start, length);
  uint8_t piece[4096];
  uint64_t total = 0;
  size_t got = 0;
  while (source.Read(piece, sizeof(piece), &got) && got > 0)
    total += got;
  if (total > length)
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  MEMINPUT input(data, size);
  NULLREPORT report;
  ZIPDIRECTORY directory(input, report, "fuzz.zip", size > 0 && data[0] & 1);
  int result = directory.Open();
  if (result >= UNZIP_BADZIP) {
    if (directory.Next(nullptr))
      abort();
    return 0;
  }
  ZIPMEMBER member;
  std::vector<std::string> parts;
  while (directory.Next(&member)) {
    ZipMapName(member.name, ZIPNAME_RULES{false, member.text, false}, &parts);
    ZipMatch(member.name.c_str(), member.name.c_str(), member.lowerCase);
    uint64_t start = UINT64_MAX;
    directory.LocateData(member, &start);
    if (start != UINT64_MAX && start > size)
      abort();
    if (start != UINT64_MAX)
      WalkData(input, start, member.header.compressedSize);
  }
  return 0;
}
