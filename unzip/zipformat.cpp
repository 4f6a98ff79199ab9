// Decoding of the fixed-size ZIP records from their little-endian bytes.
#include "unzip/zipformat.h"

uint32_t ZipGet32(const uint8_t *p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

uint16_t ZipGet16(const uint8_t *p) { return (uint16_t)(p[0] | p[1] << 8); }

// Format notes: end of central directory record, 22 bytes plus the archive comment.
//   0 signature, 4 number of this disk, 6 disk where the directory starts,
//   8 directory entries on this disk, 10 entries in all, 12 directory size,
//   16 directory offset from the start of the first disk, 20 comment length.
bool ZipParseEndRecord(const uint8_t *b, ZIP_ENDRECORD *r) {
  if (ZipGet32(b) != ZIPFORMAT_ENDSIG)
    return false;
  r->thisDisk = ZipGet16(b + 4);
  r->directoryDisk = ZipGet16(b + 6);
  r->entriesHere = ZipGet16(b + 8);
  r->entries = ZipGet16(b + 10);
  r->directorySize = ZipGet32(b + 12);
  r->directoryOffset = ZipGet32(b + 16);
  r->commentLength = ZipGet16(b + 20);
  return true;
}

// Format notes: central file header, 46 bytes, then name, extra field and comment.
//   0 signature, 4 version made by (high byte: host system), 6 version needed,
//   8 general-purpose flags, 10 method, 12 DOS time, 14 DOS date, 16 CRC-32,
//   20 compressed size, 24 uncompressed size, 28 name length, 30 extra length,
//   32 comment length, 34 disk number start, 36 internal attributes,
//   38 external attributes, 42 offset of the local header.
bool ZipParseCentralHeader(const uint8_t *b, ZIP_CENTRALHEADER *h) {
  if (ZipGet32(b) != ZIPFORMAT_CENTRALSIG)
    return false;
  h->versionMadeBy = ZipGet16(b + 4);
  h->versionNeeded = ZipGet16(b + 6);
  h->flags = ZipGet16(b + 8);
  h->method = ZipGet16(b + 10);
  h->time = ZipGet16(b + 12);
  h->date = ZipGet16(b + 14);
  h->crc = ZipGet32(b + 16);
  h->compressedSize = ZipGet32(b + 20);
  h->size = ZipGet32(b + 24);
  h->nameLength = ZipGet16(b + 28);
  h->extraLength = ZipGet16(b + 30);
  h->commentLength = ZipGet16(b + 32);
  h->diskStart = ZipGet16(b + 34);
  h->internalAttributes = ZipGet16(b + 36);
  h->externalAttributes = ZipGet32(b + 38);
  h->localOffset = ZipGet32(b + 42);
  return true;
}

// Format notes: local file header, 30 bytes, then name and extra field, then the data.
//   0 signature, 4 version needed, 6 flags, 8 method, 10 DOS time, 12 DOS date,
//   14 CRC-32, 18 compressed size, 22 uncompressed size, 26 name length, 28 extra length.
bool ZipParseLocalHeader(const uint8_t *b, ZIP_LOCALHEADER *h) {
  if (ZipGet32(b) != ZIPFORMAT_LOCALSIG)
    return false;
  h->versionNeeded = ZipGet16(b + 4);
  h->flags = ZipGet16(b + 6);
  h->method = ZipGet16(b + 8);
  h->time = ZipGet16(b + 10);
  h->date = ZipGet16(b + 12);
  h->crc = ZipGet32(b + 14);
  h->compressedSize = ZipGet32(b + 18);
  h->size = ZipGet32(b + 22);
  h->nameLength = ZipGet16(b + 26);
  h->extraLength = ZipGet16(b + 28);
  return true;
}

long ZipFindEndRecord(const uint8_t *bytes, size_t size) {
  if (size < ZIPFORMAT_ENDSIZE)
    return -1;
  for (size_t at = size - ZIPFORMAT_ENDSIZE + 1; at-- > 0;)
    if (ZipGet32(bytes + at) == ZIPFORMAT_ENDSIG)
      return (long)at;
  return -1;
}
