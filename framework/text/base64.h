// Base64 (RFC 4648) over byte buffers: pure computation, no system header.
#pragma once

#include <stddef.h>

#define BASE64_LINELETTERS 76

// The size of the encoding of length bytes; with line breaks every 76 letters and the last line end
// with "\r\n".
size_t Base64EncodedSize(size_t length, bool linebreaks);
// Writes Base64EncodedSize(length, linebreaks) letters (no terminator); returns their number.
size_t Base64Encode(const unsigned char *bytes, size_t length, bool linebreaks, char *letters);
// Room that decoding length letters may need.
inline size_t Base64DecodedRoom(size_t length) { return length / 4 * 3 + 3; }
// Decodes, skipping anything outside the alphabet and ending after the first padded group (letters
// of an unfinished group without padding are dropped); returns the number of bytes written.
size_t Base64Decode(const unsigned char *text, size_t length, unsigned char *bytes);
