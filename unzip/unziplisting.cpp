// The process-wide listing of an archive's members.
#include "unzip/unzip.h"

UNZIPLISTING UnzipListing;

void UNZIPLISTING::Clear() {
  Names.clear();
  Sizes.clear();
  Total = 0;
}

void UNZIPLISTING::Add(const char *name, int64_t size) {
  STRING entry(name);
  entry.Replace("\\", "/", TRUE);
  Names.push_back(entry);
  Sizes.push_back(size);
  // Sizes come from the archive: a hostile sum stops at the largest value rather than wrap.
  Total = size > INT64_MAX - Total ? INT64_MAX : Total + size;
}

STRING UNZIPLISTING::Name(int index) const {
  return index >= 0 && index < Count() ? Names[static_cast<size_t>(index)] : STRING("");
}

int64_t UNZIPLISTING::Size(int index) const {
  return index >= 0 && index < Count() ? Sizes[static_cast<size_t>(index)] : 0;
}
