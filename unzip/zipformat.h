// The records of a ZIP archive (PKWARE application note: end of central directory with its Zip64
// record and locator, central and local file headers, the Zip64 extra field), decoded from their
// little-endian bytes, and the engine's result codes.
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
#define ZIPFORMAT_ZIP64ENDSIZE 56
#define ZIPFORMAT_ZIP64LOCATORSIZE 20

// Signatures: "PK" followed by two record-type bytes.
#define ZIPFORMAT_ENDSIG 0x06054b50u
#define ZIPFORMAT_ZIP64ENDSIG 0x06064b50u
#define ZIPFORMAT_ZIP64LOCATORSIG 0x07064b50u
#define ZIPFORMAT_CENTRALSIG 0x02014b50u
#define ZIPFORMAT_LOCALSIG 0x04034b50u

#define ZIPFORMAT_FLAG_ENCRYPTED 0x0001
#define ZIPFORMAT_FLAG_DESCRIPTOR 0x0008
// The name and comment are UTF-8, not the code page of the system that wrote them.
#define ZIPFORMAT_FLAG_UTF8 0x0800

// Compression methods: stored, shrunk, reduced with factors 1 to 4, imploded, tokenized, deflated.
#define ZIPFORMAT_METHOD_STORED 0
#define ZIPFORMAT_METHOD_SHRUNK 1
#define ZIPFORMAT_METHOD_REDUCED1 2
#define ZIPFORMAT_METHOD_REDUCED4 5
#define ZIPFORMAT_METHOD_IMPLODED 6
#define ZIPFORMAT_METHOD_TOKENIZED 7
#define ZIPFORMAT_METHOD_DEFLATED 8

// A 16-bit count or disk number of 0xFFFF and a 32-bit size or offset of 0xFFFFFFFF stand for
// "the true value is in the Zip64 record or extra field".
#define ZIPFORMAT_ZIP64MARK16 0xFFFFu
#define ZIPFORMAT_ZIP64MARK32 0xFFFFFFFFu
// Header id of the Zip64 extra field.
#define ZIPFORMAT_ZIP64EXTRA 0x0001u

// The end record, with its fields widened so that the Zip64 record's values fit in.
struct ZIP_ENDRECORD {
  uint32_t thisDisk;
  uint32_t directoryDisk;
  uint64_t entriesHere;
  uint64_t entries;
  uint64_t directorySize;
  uint64_t directoryOffset;
  uint16_t commentLength;
};

struct ZIP_ZIP64LOCATOR {
  uint32_t endDisk;   // disk holding the Zip64 end record
  uint64_t endOffset; // of the Zip64 end record, from the start of the first disk
  uint32_t disks;
};

struct ZIP_CENTRALHEADER {
  uint16_t versionMadeBy;
  uint16_t versionNeeded;
  uint16_t flags;
  uint16_t method;
  uint16_t time;
  uint16_t date;
  uint32_t crc;
  uint64_t compressedSize; // these three and diskStart as widened by the Zip64 extra field
  uint64_t size;
  uint16_t nameLength;
  uint16_t extraLength;
  uint16_t commentLength;
  uint32_t diskStart;
  uint16_t internalAttributes;
  uint32_t externalAttributes;
  uint64_t localOffset;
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

uint64_t ZipGet64(const uint8_t *p);
uint32_t ZipGet32(const uint8_t *p);
uint16_t ZipGet16(const uint8_t *p);

// Each decodes one record from at least its fixed size of bytes; false (record untouched)
// when the bytes do not start with the record's signature.
bool ZipParseEndRecord(const uint8_t *bytes, ZIP_ENDRECORD *record);
bool ZipParseCentralHeader(const uint8_t *bytes, ZIP_CENTRALHEADER *header);
bool ZipParseLocalHeader(const uint8_t *bytes, ZIP_LOCALHEADER *header);
bool ZipParseZip64Locator(const uint8_t *bytes, ZIP_ZIP64LOCATOR *locator);
// Takes the Zip64 end record's values into *record for the fields that the classic record
// marks as being there (ZIPFORMAT_ZIP64MARK16/32).
bool ZipParseZip64End(const uint8_t *bytes, ZIP_ENDRECORD *record);

enum ZIP_ZIP64FIELDS {
  ZIP_ZIP64_NONE,    // no field of the header is marked: nothing to do
  ZIP_ZIP64_APPLIED, // the marked fields were replaced by the extra field's values
  ZIP_ZIP64_MISSING, // fields are marked but no Zip64 extra field is there: kept as they are
  ZIP_ZIP64_SHORT    // the Zip64 extra field is shorter than the marked fields need
};
// Replaces the marked size, compressed size, local header offset and disk number of header
// with the values of the Zip64 field in the extra field (size bytes); each is there only when
// marked, in that order. The header is not touched unless ZIP_ZIP64_APPLIED is returned.
ZIP_ZIP64FIELDS ZipApplyZip64Extra(const uint8_t *extra, size_t size, ZIP_CENTRALHEADER *header);
// True when the header has a field that the Zip64 extra field must supply.
bool ZipNeedsZip64Extra(const ZIP_CENTRALHEADER &header);

// Position in bytes[0..size) of the end-of-central-directory record: the last signature whose
// record and comment end exactly at size, else the last signature that leaves room for the whole
// record; -1 when there is none.
long ZipFindEndRecord(const uint8_t *bytes, size_t size);
