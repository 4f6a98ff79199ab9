// Fuzz entry point for the Zip64 extra-field reader: the first byte says which header fields
// are marked (1 size, 2 compressed size, 4 local header offset, 8 disk), the rest is the extra
// field. Unmarked fields must never change, nor any field unless the values were applied.
#include "unzip/zipformat.h"

#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1)
    return 0;
  ZIP_CENTRALHEADER header = {};
  header.size = data[0] & 1 ? ZIPFORMAT_ZIP64MARK32 : 11;
  header.compressedSize = data[0] & 2 ? ZIPFORMAT_ZIP64MARK32 : 22;
  header.localOffset = data[0] & 4 ? ZIPFORMAT_ZIP64MARK32 : 33;
  header.diskStart = data[0] & 8 ? ZIPFORMAT_ZIP64MARK16 : 44;
  ZIP_CENTRALHEADER before = header;
  // A copy of exactly the extra field's length, so any read past it is caught.
  uint8_t *extra = static_cast<uint8_t *>(malloc(size - 1 ? size - 1 : 1));
  memcpy(extra, data + 1, size - 1);
  ZIP_ZIP64FIELDS applied = ZipApplyZip64Extra(extra, size - 1, &header);
  free(extra);
  if ((applied == ZIP_ZIP64_NONE) != ((data[0] & 15) == 0))
    abort();
  bool same = header.size == before.size && header.compressedSize == before.compressedSize &&
              header.localOffset == before.localOffset && header.diskStart == before.diskStart;
  if (applied != ZIP_ZIP64_APPLIED && !same)
    abort();
  if ((!(data[0] & 1) && header.size != 11) || (!(data[0] & 2) && header.compressedSize != 22) ||
      (!(data[0] & 4) && header.localOffset != 33) || (!(data[0] & 8) && header.diskStart != 44))
    abort();
  return 0;
}
