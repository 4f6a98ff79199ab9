// The records of a ZIP archive (PKWARE application note: end of central directory, central
// and local file headers), decoded from their little-endian bytes, and the engine's result codes.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Results of the unzip engine, for an archive or a member; the highest one wins.
enum {
  UNZIP_OK = 0,
  UNZIP_WARNING = 1,     // warnings only: extra bytes, a member skipped
  UNZIP_ERROR = 2,       // error in some members or in the directory, processing went on
  UNZIP_BADZIP = 3,      // the central directory or a member's place is corrupt
  UNZIP_NOBUFFERS = 4,   // the engine's buffers could not be allocated, or a path is too long
  UNZIP_NOMEMORY = 5,    // not enough memory while decompressing
  UNZIP_NOZIP = 9,       // not found, or no central directory
  UNZIP_BADOPTIONS = 10, // invalid options
  UNZIP_MULTIDISK = 11,  // one disk of a multi-disk archive
  UNZIP_WRITEFAILED = 50,
  UNZIP_READFAILED = 51, // the archive ended early or could not be read
  UNZIP_ISFOLDER = 76
};

#define ZIPFORMAT_ENDSIZE 22
#define ZIPFORMAT_CENTRALSIZE 46
#define ZIPFORMAT_LOCALSIZE 30

// Signatures: "PK" followed by two record-type bytes.
#define ZIPFORMAT_ENDSIG 0x06054b50u
#define ZIPFORMAT_ZIP64ENDSIG 0x06064b50u
#define ZIPFORMAT_CENTRALSIG 0x02014b50u
#define ZIPFORMAT_LOCALSIG 0x04034b50u

#define ZIPFORMAT_FLAG_ENCRYPTED 0x0001
#define ZIPFORMAT_FLAG_DESCRIPTOR 0x0008

struct ZIP_ENDRECORD {
  uint16_t thisDisk;
  uint16_t directoryDisk;
  uint16_t entriesHere;
  uint16_t entries;
  uint32_t directorySize;
  uint32_t directoryOffset;
  uint16_t commentLength;
};

struct ZIP_CENTRALHEADER {
  uint16_t versionMadeBy;
  uint16_t versionNeeded;
  uint16_t flags;
  uint16_t method;
  uint16_t time;
  uint16_t date;
  uint32_t crc;
  uint32_t compressedSize;
  uint32_t size;
  uint16_t nameLength;
  uint16_t extraLength;
  uint16_t commentLength;
  uint16_t diskStart;
  uint16_t internalAttributes;
  uint32_t externalAttributes;
  uint32_t localOffset;
};

struct ZIP_LOCALHEADER {
  uint16_t versionNeeded;
  uint16_t flags;
  uint16_t method;
  uint16_t time;
  uint16_t date;
  uint32_t crc;
  uint32_t compressedSize;
  uint32_t size;
  uint16_t nameLength;
  uint16_t extraLength;
};

uint32_t ZipGet32(const uint8_t *p);
uint16_t ZipGet16(const uint8_t *p);

// Each decodes one record from at least its fixed size of bytes; false (record untouched)
// when the bytes do not start with the record's signature.
bool ZipParseEndRecord(const uint8_t *bytes, ZIP_ENDRECORD *record);
bool ZipParseCentralHeader(const uint8_t *bytes, ZIP_CENTRALHEADER *header);
bool ZipParseLocalHeader(const uint8_t *bytes, ZIP_LOCALHEADER *header);

// Position in bytes[0..size) of the last end-of-central-directory signature that leaves room
// for the whole record, or -1.
long ZipFindEndRecord(const uint8_t *bytes, size_t size);
