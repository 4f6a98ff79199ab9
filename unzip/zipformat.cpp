// Decoding of the fixed-size ZIP records from their little-endian bytes.
#include "unzip/zipformat.h"

uint32_t ZipGet32(const uint8_t *p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

uint16_t ZipGet16(const uint8_t *p) { return (uint16_t)(p[0] | p[1] << 8); }

uint64_t ZipGet64(const uint8_t *p) { return (uint64_t)ZipGet32(p + 4) << 32 | ZipGet32(p); }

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

// Format notes: Zip64 end of central directory locator, 20 bytes, just before the end record.
//   0 signature, 4 disk holding the Zip64 end record, 8 its offset (64 bits), 16 total disks.
bool ZipParseZip64Locator(const uint8_t *b, ZIP_ZIP64LOCATOR *l) {
  if (ZipGet32(b) != ZIPFORMAT_ZIP64LOCATORSIG)
    return false;
  l->endDisk = ZipGet32(b + 4);
  l->endOffset = ZipGet64(b + 8);
  l->disks = ZipGet32(b + 16);
  return true;
}

// Format notes: Zip64 end of central directory record, 56 bytes plus extensible data.
//   0 signature, 4 size of the rest of the record (64 bits), 12 version made by,
//   14 version needed, 16 number of this disk, 20 disk where the directory starts,
//   24 entries on this disk, 32 entries in all, 40 directory size, 48 directory offset
//   (all four 64 bits).
bool ZipParseZip64End(const uint8_t *b, ZIP_ENDRECORD *r) {
  if (ZipGet32(b) != ZIPFORMAT_ZIP64ENDSIG)
    return false;
  if (r->thisDisk == ZIPFORMAT_ZIP64MARK16)
    r->thisDisk = ZipGet32(b + 16);
  if (r->directoryDisk == ZIPFORMAT_ZIP64MARK16)
    r->directoryDisk = ZipGet32(b + 20);
  if (r->entriesHere == ZIPFORMAT_ZIP64MARK16)
    r->entriesHere = ZipGet64(b + 24);
  if (r->entries == ZIPFORMAT_ZIP64MARK16)
    r->entries = ZipGet64(b + 32);
  if (r->directorySize == ZIPFORMAT_ZIP64MARK32)
    r->directorySize = ZipGet64(b + 40);
  if (r->directoryOffset == ZIPFORMAT_ZIP64MARK32)
    r->directoryOffset = ZipGet64(b + 48);
  return true;
}

bool ZipNeedsZip64Extra(const ZIP_CENTRALHEADER &h) {
  return h.size == ZIPFORMAT_ZIP64MARK32 || h.compressedSize == ZIPFORMAT_ZIP64MARK32 ||
         h.localOffset == ZIPFORMAT_ZIP64MARK32 || h.diskStart == ZIPFORMAT_ZIP64MARK16;
}

// Format notes: the extra field is a row of blocks, each a header id (16 bits), a data size
// (16 bits) and the data. The Zip64 block (id 1) holds, in this order and only for the
// header fields marked 0xFFFFFFFF (0xFFFF for the disk): uncompressed size, compressed size,
// local header offset (64 bits each) and disk start number (32 bits).
ZIP_ZIP64FIELDS ZipApplyZip64Extra(const uint8_t *extra, size_t size, ZIP_CENTRALHEADER *h) {
  if (!ZipNeedsZip64Extra(*h))
    return ZIP_ZIP64_NONE;
  size_t at = 0;
  while (at + 4 <= size && ZipGet16(extra + at) != ZIPFORMAT_ZIP64EXTRA)
    at += 4 + ZipGet16(extra + at + 2);
  if (at + 4 > size)
    return ZIP_ZIP64_MISSING;
  // A block that claims more bytes than the extra field has keeps only the ones it has.
  size_t length = ZipGet16(extra + at + 2);
  if (length > size - at - 4)
    length = size - at - 4;
  bool size64 = h->size == ZIPFORMAT_ZIP64MARK32;
  bool packed64 = h->compressedSize == ZIPFORMAT_ZIP64MARK32;
  bool offset64 = h->localOffset == ZIPFORMAT_ZIP64MARK32;
  bool disk64 = h->diskStart == ZIPFORMAT_ZIP64MARK16;
  if (length < 8u * (size64 + packed64 + offset64) + 4u * disk64)
    return ZIP_ZIP64_SHORT;
  const uint8_t *field = extra + at + 4;
  if (size64) {
    h->size = ZipGet64(field);
    field += 8;
  }
  if (packed64) {
    h->compressedSize = ZipGet64(field);
    field += 8;
  }
  if (offset64) {
    h->localOffset = ZipGet64(field);
    field += 8;
  }
  if (disk64)
    h->diskStart = ZipGet32(field);
  return ZIP_ZIP64_APPLIED;
}

// An archive comment may hold the signature itself: the record whose comment ends where the bytes
// do is the archive's own. Only when none does (bytes appended after the archive) the last one counts.
long ZipFindEndRecord(const uint8_t *bytes, size_t size) {
  if (size < ZIPFORMAT_ENDSIZE)
    return -1;
  long last = -1;
  for (size_t at = size - ZIPFORMAT_ENDSIZE + 1; at-- > 0;) {
    if (ZipGet32(bytes + at) != ZIPFORMAT_ENDSIG)
      continue;
    if (at + ZIPFORMAT_ENDSIZE + ZipGet16(bytes + at + 20) == size)
      return (long)at;
    if (last < 0)
      last = (long)at;
  }
  return last;
}
